/*
 * Tests Macro's defaults, copying, change notices and its reading and writing of the MACRO XML
 * element, then MacroMan's reading of a world's macro list and writing it back. Small helpers
 * parse a MACRO out of raw bytes and list or look up the attributes of a written element, so each
 * test can build its XML inline and check the exact attribute order and values. Parameter tables
 * go through the FLAGS words and the VALUE text case by case. Round-trip tests write a macro to
 * document bytes and parse those bytes into a fresh macro to see which fields survive.
 */
#include "model/Macro.h"
#include "DiagnosticsRecorder.h"
#include "QtPrinters.h"
#include "model/MacroMan.h"

#include <gtest/gtest.h>

namespace {

// Selects MACRO from the bytes and parses it into a freshly constructed macro, so any field the
// XML leaves out keeps its plain-construction default.
std::shared_ptr<Macro> readMacro(const char* xml)
{
    auto macro = std::make_shared<Macro>();
    macro->parseXML(XmlSelection::fromBytes(QByteArray(xml)).select(QStringLiteral("MACRO")));
    return macro;
}

// Joins the names in the order the element holds them, so a test checks order as well as presence,
// for example "NAME,KEY,FLAGS".
QString attributeNames(const XmlElement& element)
{
    QStringList names;
    for (const XmlAttribute& attribute : element.attributes())
        names.append(attribute.name);
    return names.join(u',');
}

QString attributeValue(const XmlElement& element, const QString& name)
{
    for (const XmlAttribute& attribute : element.attributes()) {
        if (attribute.name == name)
            return attribute.value;
    }
    // A marker none of these tests writes as a real value, so a missing attribute is told apart
    // from one written empty, as KEY is for a macro with no hot key.
    return QStringLiteral("<absent>");
}

void expectSameFields(const Macro& actual, const Macro& expected)
{
    EXPECT_EQ(actual.name(), expected.name());
    EXPECT_EQ(actual.enabled(), expected.enabled());
    EXPECT_EQ(actual.readOnly(), expected.readOnly());
    EXPECT_EQ(actual.value(), expected.value());
    EXPECT_EQ(actual.hotKey(), expected.hotKey());
    // Descriptions are compared as well, because hot keys can compare equal while their captured
    // flags differ, as the setter test shows.
    EXPECT_EQ(actual.hotKey().description(), expected.hotKey().description());
}

TEST(Macro, PlainConstructionIsANewMacroWithoutKey)
{
    const Macro macro;
    EXPECT_EQ(macro.name(), "<new macro>");
    EXPECT_EQ(macro.value(), "<new value>");
    EXPECT_TRUE(macro.enabled());
    EXPECT_FALSE(macro.readOnly());
    EXPECT_EQ(macro.hotKey().keyCode(), 0);
    EXPECT_EQ(macro.hotKey().modifierFlags(), 0u);
    EXPECT_EQ(macro.hotKey().chars(), "");
}

TEST(Macro, CopyHasTheFieldsUnderANewIdentity)
{
    Macro original;
    original.setName(QStringLiteral("heal"));
    original.setEnabled(false);
    original.setReadOnly(true);
    original.setHotKey(HotKey(96, HotKey::command, QStringLiteral("x")));
    original.setValue(QStringLiteral("cast heal"));

    const std::shared_ptr<Macro> copy = original.copy();
    // The copy must not share the original's object ID even though every field matches.
    EXPECT_NE(copy->objectID(), original.objectID());
    expectSameFields(*copy, original);
    EXPECT_EQ(copy->hotKey().chars(), "x");
}

TEST(Macro, SettersReportRealChangesOnly)
{
    Macro macro;
    QStringList changed;
    QObject::connect(&macro, &QuorlanObject::propertyChanged,
                     [&changed](const QString& property) { changed.append(property); });

    // Each call sets the value a new macro already has, so none of them may emit propertyChanged.
    macro.setEnabled(true);
    macro.setReadOnly(false);
    macro.setValue(QStringLiteral("<new value>"));
    macro.setHotKey(HotKey());
    EXPECT_TRUE(changed.isEmpty());

    // Each real change emits its property name once, in call order; the second hot key differs
    // only by the function flag yet still counts as a change.
    macro.setEnabled(false);
    macro.setReadOnly(true);
    macro.setValue(QStringLiteral("north"));
    macro.setHotKey(HotKey(126, HotKey::shift, QString()));
    // Equal as hot keys, but the captured flags differ and must be kept.
    macro.setHotKey(HotKey(126, HotKey::shift | HotKey::function, QString()));
    EXPECT_EQ(changed, (QStringList{"enabled", "readOnly", "value", "hotKey", "hotKey"}));
    // The later flags replace the earlier ones instead of being dropped as an equal key.
    EXPECT_EQ(macro.hotKey().modifierFlags(), HotKey::shift | HotKey::function);
}

struct FlagsReadCase {
    const char* flags;
    bool enabled;
    bool readOnly;
};

class MacroFlagsReading : public testing::TestWithParam<FlagsReadCase> {};

TEST_P(MacroFlagsReading, LooksForTheWordsAnywhere)
{
    // Builds, for example, <MACRO FLAGS="disabled+readOnly"/>; the raw FLAGS text is streamed into
    // failures to name the case.
    const QByteArray xml = QByteArray("<MACRO FLAGS=\"") + GetParam().flags + "\"/>";
    const auto macro = readMacro(xml.constData());
    EXPECT_EQ(macro->enabled(), GetParam().enabled) << GetParam().flags;
    EXPECT_EQ(macro->readOnly(), GetParam().readOnly) << GetParam().flags;
}

// The words are found as case-sensitive substrings in any order: "notdisabledatall" still
// disables, "Disabled+readonly" matches neither word, and an empty FLAGS leaves the macro enabled
// and writable.
INSTANTIATE_TEST_SUITE_P(Cases, MacroFlagsReading,
                         testing::Values(FlagsReadCase{"readOnly", true, true},
                                         FlagsReadCase{"disabled", false, false},
                                         FlagsReadCase{"disabled+readOnly", false, true},
                                         FlagsReadCase{"readOnly+disabled", false, true},
                                         FlagsReadCase{"", true, false},
                                         FlagsReadCase{"notdisabledatall", false, false},
                                         FlagsReadCase{"Disabled+readonly", true, false}));

struct FlagsWriteCase {
    bool enabled;
    bool readOnly;
    const char* attributes;
    const char* flags;
};

class MacroFlagsWriting : public testing::TestWithParam<FlagsWriteCase> {};

TEST_P(MacroFlagsWriting, WritesFlagsOnlyWhenThereAreAny)
{
    Macro macro;
    macro.setEnabled(GetParam().enabled);
    macro.setReadOnly(GetParam().readOnly);
    const XmlElement element = macro.toXMLElement();
    EXPECT_EQ(element.name(), "MACRO");
    EXPECT_EQ(attributeNames(element), QString::fromUtf8(GetParam().attributes));
    EXPECT_EQ(attributeValue(element, QStringLiteral("FLAGS")),
              QString::fromUtf8(GetParam().flags));
}

// Attributes come out as NAME, KEY, then FLAGS; FLAGS is left out for an enabled, writable macro,
// and with both words set disabled comes first, joined by +.
INSTANTIATE_TEST_SUITE_P(Cases, MacroFlagsWriting,
                         testing::Values(FlagsWriteCase{true, false, "NAME,KEY", "<absent>"},
                                         FlagsWriteCase{false, false, "NAME,KEY,FLAGS", "disabled"},
                                         FlagsWriteCase{true, true, "NAME,KEY,FLAGS", "readOnly"},
                                         FlagsWriteCase{false, true, "NAME,KEY,FLAGS",
                                                        "disabled+readOnly"}));

TEST(Macro, WritesEmptyKeyAndTheValueChild)
{
    // A default macro has no hot key, so KEY is written present but empty, and the value goes into
    // a single VALUE child rather than an attribute.
    const XmlElement element = Macro().toXMLElement();
    EXPECT_EQ(attributeValue(element, QStringLiteral("KEY")), "");
    ASSERT_EQ(element.childCount(), 1);
    EXPECT_EQ(element.children()[0].name(), "VALUE");
    EXPECT_EQ(element.children()[0].text(), "<new value>");
}

TEST(Macro, ReadsEveryKnownAttributeAndNamesTheUnknownOne)
{
    // The recorder captures the one diagnostic for the unknown COLOR attribute; reading goes on
    // and every known attribute still applies.
    DiagnosticsRecorder diagnostics;
    const auto macro = readMacro(R"(<MACRO NAME="flee" COLOR="red" KEY="command-shift-F5"
        FLAGS="readOnly"><VALUE>flee</VALUE></MACRO>)");
    EXPECT_EQ(diagnostics.lines(), QStringList{"skipping macro attribute COLOR"});
    EXPECT_EQ(macro->name(), "flee");
    // The KEY text is read as a key code with the command and shift modifiers and no captured
    // character.
    EXPECT_EQ(macro->hotKey(), HotKey(96, HotKey::command | HotKey::shift, QString()));
    EXPECT_TRUE(macro->enabled());
    EXPECT_TRUE(macro->readOnly());
    EXPECT_EQ(macro->value(), "flee");
}

struct ValueCase {
    const char* xml;
    const char* value;
};

class MacroValueReading : public testing::TestWithParam<ValueCase> {};

// A VALUE that is there is the value, even when it is empty; only a missing VALUE keeps the
// default, which the hot key would otherwise send.
TEST_P(MacroValueReading, TrimsTheTextOrKeepsTheDefault)
{
    EXPECT_EQ(readMacro(GetParam().xml)->value(), QString::fromUtf8(GetParam().value));
}

// Surrounding spaces, tabs and line ends are trimmed while inner line breaks stay; only the first
// VALUE counts; CDATA text is taken as it is, so &amp; stays unescaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroValueReading,
    testing::Values(ValueCase{"<MACRO><VALUE>\n   say hi there \t\r\n</VALUE></MACRO>",
                              "say hi there"},
                    ValueCase{"<MACRO><VALUE>a\nb</VALUE></MACRO>", "a\nb"},
                    ValueCase{"<MACRO NAME=\"x\"/>", "<new value>"},
                    ValueCase{"<MACRO><VALUE/></MACRO>", ""},
                    ValueCase{"<MACRO><VALUE></VALUE></MACRO>", ""},
                    ValueCase{"<MACRO><VALUE>\n  \t</VALUE></MACRO>", ""},
                    ValueCase{"<MACRO><VALUE>one</VALUE><VALUE>two</VALUE></MACRO>", "one"},
                    ValueCase{"<MACRO><VALUE><![CDATA[ <b>&amp; ]]></VALUE></MACRO>", "<b>&amp;"}));

TEST(Macro, SurvivesWritingAndReadingBack)
{
    Macro macro;
    // Markup characters in the name check that writing escapes them and reading restores them.
    macro.setName(QStringLiteral("kill <\"rat\"> & run"));
    macro.setEnabled(false);
    macro.setReadOnly(true);
    macro.setHotKey(HotKey(87, HotKey::option | HotKey::numericPad, QStringLiteral("5")));
    macro.setValue(QStringLiteral("kill rat\nrun"));

    // On failure the Result's error message is printed before the test stops.
    const Result<QByteArray> bytes = macro.toXMLElement().toDocumentBytes();
    ASSERT_TRUE(bytes) << bytes.error().message.toStdString();
    Macro reread;
    reread.parseXML(XmlSelection::fromBytes(*bytes).select(QStringLiteral("MACRO")));

    expectSameFields(reread, macro);
    // The numeric-pad flag shows in the description as the KP prefix on the captured character.
    EXPECT_EQ(reread.hotKey().description(), "option-KP5");
}

TEST(Macro, AnEmptyValueSurvivesWritingAndReadingBack)
{
    Macro macro;
    // The written element must still carry a VALUE child, or reading back would restore the "<new
    // value>" default instead of the empty string.
    macro.setValue(QString());
    const Result<QByteArray> bytes = macro.toXMLElement().toDocumentBytes();
    ASSERT_TRUE(bytes);
    Macro reread;
    reread.parseXML(XmlSelection::fromBytes(*bytes).select(QStringLiteral("MACRO")));
    EXPECT_EQ(reread.value(), QString());
}

TEST(Macro, LosesTheLineEndAtTheEndOfItsValueOnReload)
{
    Macro macro;
    // Reading trims trailing whitespace, so a value ending in a line feed comes back without it;
    // the test pins down that loss.
    macro.setValue(QStringLiteral("north\n"));
    const Result<QByteArray> bytes = macro.toXMLElement().toDocumentBytes();
    ASSERT_TRUE(bytes);
    Macro reread;
    reread.parseXML(XmlSelection::fromBytes(*bytes).select(QStringLiteral("MACRO")));
    EXPECT_EQ(reread.value(), "north");
}

// Selects the WORLD element; MacroMan looks for its macros in a VARIABLES child.
XmlSelection parseWorld(const char* xml)
{
    return XmlSelection::fromBytes(QByteArray(xml)).select(QStringLiteral("WORLD"));
}

TEST(MacroMan, ReadsMacrosInFileOrderAndWritesThemBack)
{
    MacroMan macros;
    macros.parseXML(parseWorld(R"(<WORLD><VARIABLES>
        <MACRO NAME="one" KEY="F1"><VALUE>1</VALUE></MACRO>
        <MACRO NAME="two" KEY="control-a" FLAGS="disabled"/>
        <MACRO NAME="three" KEY="KP/"><VALUE>3</VALUE></MACRO>
        </VARIABLES></WORLD>)"));

    // Macros keep their file order, and one written with no VALUE child is still read.
    ASSERT_EQ(macros.objects.size(), 3u);
    EXPECT_EQ(macros.objects[0]->name(), "one");
    EXPECT_EQ(macros.objects[1]->hotKey().description(), "control-a");
    EXPECT_FALSE(macros.objects[1]->enabled());
    EXPECT_EQ(macros.objects[2]->hotKey().keyCode(), 75);

    // Writing mirrors reading: a VARIABLES element with one MACRO child per macro, in list order.
    const XmlElement written = macros.toXMLElement();
    EXPECT_EQ(written.name(), "VARIABLES");
    ASSERT_EQ(written.childCount(), 3);
    EXPECT_EQ(attributeValue(written.children()[1], QStringLiteral("NAME")), "two");
    EXPECT_EQ(attributeValue(written.children()[2], QStringLiteral("KEY")), "KP/");
}

TEST(MacroMan, ContainerWithoutMacrosAddsNothing)
{
    // Parsing a WORLD whose VARIABLES hold no MACRO, or a WORLD with nothing in it, leaves the
    // macro already in the list instead of clearing it.
    MacroMan macros({std::make_shared<Macro>()});
    macros.parseXML(parseWorld("<WORLD><VARIABLES><TRIGGER/></VARIABLES></WORLD>"));
    macros.parseXML(parseWorld("<WORLD/>"));
    EXPECT_EQ(macros.objects.size(), 1u);
}

TEST(MacroMan, EmptyListWritesANamelessElement)
{
    // With no macros the written element has no name and no children.
    const XmlElement written = MacroMan().toXMLElement();
    EXPECT_FALSE(written.hasName());
    EXPECT_EQ(written.childCount(), 0);
}

} // namespace
