/*
 * Tests the trigger record: its default values, its flags word, how it reads a TRIGGER element and
 * how it writes one back, plus the list reader. Reading goes from XmlSelection into parseXML,
 * which sets fields from attributes, the FLAGS word and child elements, and reports unknown
 * attributes as diagnostics. toXMLElement writes everything in a fixed order. The round-trip tests
 * write document bytes and read them again. Styles are built from FACE and the colour attributes,
 * with rules for which one wins.
 */
#include "model/Trigger.h"
#include "DiagnosticsRecorder.h"
#include "QtPrinters.h"
#include "model/TriggerMan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

// A failing comparison of fields shows them as the element they would be written as.
static void PrintTo(const Trigger::Fields& fields, std::ostream* out)
{
    const Trigger trigger(QString(), std::nullopt, fields);
    const auto bytes = trigger.toXMLElement().toDocumentBytes();
    *out << (bytes ? bytes->toStdString() : std::string("(unwritable)"));
}

namespace {

// Components run from 0 to 1: rgb(1, 0, 0) compares equal to the colour read from #FF0000 in the
// style cases.
const Color red = Color::rgb(1, 0, 0);
const Color blue = Color::rgb(0, 0, 1);
// Read from hex text, so it equals what a file holding #FF8000 gives, and is written back as that
// text.
const Color orange = *Color::fromHexText(u"#FF8000");

// Parses a whole document from the text and selects its TRIGGER element, the way a file is read.
XmlSelection triggerElement(const char* xml)
{
    return XmlSelection::fromBytes(QByteArray(xml)).select(Trigger::xmlElementName());
}

// Reads into a fresh default trigger, so any field the element leaves alone keeps its new-trigger
// value.
std::shared_ptr<Trigger> readTrigger(const char* xml)
{
    auto trigger = std::make_shared<Trigger>();
    trigger->parseXML(triggerElement(xml));
    return trigger;
}

// Through the full file path: element, document bytes, reader.
std::shared_ptr<Trigger> savedAndReloaded(const Trigger& trigger)
{
    const Result<QByteArray> bytes = trigger.toXMLElement().toDocumentBytes();
    // A failed write fails the test, and the function still returns a default trigger, so later
    // comparisons also report the loss.
    EXPECT_TRUE(bytes);
    auto reread = std::make_shared<Trigger>();
    if (bytes)
        reread->parseXML(XmlSelection::fromBytes(*bytes).select(Trigger::xmlElementName()));
    return reread;
}

// One name=value text per attribute, in written order, so a test checks order and values at once.
QStringList attributeTexts(const XmlElement& element)
{
    QStringList texts;
    for (const XmlAttribute& attribute : element.attributes())
        texts.append(attribute.name + u'=' + attribute.value);
    return texts;
}

// One name=text entry per child, in written order.
QStringList childTexts(const XmlElement& element)
{
    QStringList texts;
    for (const XmlElement& child : element.children())
        texts.append(child.name() + u'=' + child.text());
    return texts;
}

TEST(Trigger, NewTriggerHasTheNewTriggerValues)
{
    const Trigger trigger;
    EXPECT_EQ(trigger.name(), "<new trigger>");
    EXPECT_EQ(trigger.audioType(), TrigAudioType::silent);
    EXPECT_EQ(trigger.appearance(), TrigAppearance::changeAppearance);
    EXPECT_EQ(trigger.matching(), TrigMatching::exact);
    EXPECT_EQ(trigger.specifier(), TrigSpecifier::lineContains);
    EXPECT_EQ(trigger.type(), TrigType::output);
    EXPECT_FALSE(trigger.caseSensitive());
    EXPECT_TRUE(trigger.enabled());
    EXPECT_FALSE(trigger.useSubstitution());
    EXPECT_FALSE(trigger.echoReply());
    for (const auto* text : {&trigger.reply(), &trigger.say(), &trigger.sound(),
                             &trigger.substitution(), &trigger.voice(), &trigger.wordEnding()})
        EXPECT_EQ(*text, std::nullopt);
    EXPECT_EQ(trigger.style(), std::nullopt);
    EXPECT_TRUE(trigger.matchedText().isEmpty());
    // For a default trigger, only the matching word appears.
    EXPECT_EQ(trigger.flags().flagString(), "matchExactly");
    // Two fresh triggers must never share an objectID.
    EXPECT_NE(trigger.objectID(), Trigger().objectID());
}

// A NAME attribute alone leaves every field at its default and is not reported as unknown.
TEST(Trigger, ElementWithOnlyANameReadsAsANewTrigger)
{
    DiagnosticsRecorder diagnostics;
    const auto trigger = readTrigger(R"(<TRIGGER NAME="You are hungry"/>)");
    EXPECT_EQ(trigger->name(), "You are hungry");
    EXPECT_EQ(trigger->fields(), Trigger().fields());
    EXPECT_TRUE(diagnostics.lines().isEmpty());
}

struct FlagsWordCase {
    Trigger::Fields fields;
    const char* text;
};

class TriggerFlagsWord : public testing::TestWithParam<FlagsWordCase> {};

// Writes the fields as a flags word, checks its text, then applies the word to a default trigger
// and expects every field back. This holds because each row sets only fields the word covers.
TEST_P(TriggerFlagsWord, DescribesTheFieldsAndGivesThemBack)
{
    const Trigger trigger(QString(), std::nullopt, GetParam().fields);
    EXPECT_EQ(trigger.flags().flagString(), GetParam().text);

    Trigger fresh;
    fresh.applyFlags(trigger.flags());
    EXPECT_EQ(fresh.fields(), GetParam().fields);
}

// Words come in a fixed order whatever order the fields are set in. Default values such as
// lineContains, changeAppearance and enabled add no word, while matching adds one even at its
// default.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerFlagsWord,
    testing::Values(FlagsWordCase{{}, "matchExactly"},
                    FlagsWordCase{{.appearance = TrigAppearance::gag,
                                   .matching = TrigMatching::wholeLine,
                                   .specifier = TrigSpecifier::useRegex,
                                   .caseSensitive = true,
                                   .enabled = false},
                                  "matchWholeLine+disabled+gag+caseSensitive+useRegex"},
                    FlagsWordCase{{.appearance = TrigAppearance::dontUseStyle,
                                   .matching = TrigMatching::wholeWord,
                                   .specifier = TrigSpecifier::startsWith,
                                   .useSubstitution = true,
                                   .echoReply = true},
                                  "matchToEndOfWord+matchAtStart+echoReply+dontUseStyle+"
                                  "useSubstitution"}));

// The fields a flags word covers.
struct FlagFields {
    TrigAppearance appearance;
    TrigMatching matching;
    TrigSpecifier specifier;
    bool caseSensitive;
    bool enabled;
    bool useSubstitution;
    bool echoReply;

    friend bool operator==(const FlagFields&, const FlagFields&) = default;
};

void PrintTo(const FlagFields& fields, std::ostream* out)
{
    *out << "appearance " << static_cast<int>(fields.appearance) << ", matching "
         << static_cast<int>(fields.matching) << ", specifier "
         << static_cast<int>(fields.specifier) << ", caseSensitive " << fields.caseSensitive
         << ", enabled " << fields.enabled << ", useSubstitution " << fields.useSubstitution
         << ", echoReply " << fields.echoReply;
}

// Gathers the seven covered fields through the getters, so one comparison shows them all.
FlagFields flagFieldsOf(const Trigger& trigger)
{
    return {trigger.appearance(),    trigger.matching(), trigger.specifier(),
            trigger.caseSensitive(), trigger.enabled(),  trigger.useSubstitution(),
            trigger.echoReply()};
}

struct FlagsTextCase {
    const char* flags;
    FlagFields expected;
};

void PrintTo(const FlagsTextCase& testCase, std::ostream* out)
{
    *out << '"' << testCase.flags << '"';
}

class TriggerFlagsAttribute : public testing::TestWithParam<FlagsTextCase> {};

TEST_P(TriggerFlagsAttribute, SetsEveryCoveredField)
{
    // Every covered field starts away from what the word gives, so each must be set.
    Trigger trigger(QString(), std::nullopt,
                    {.appearance = TrigAppearance::gag,
                     .matching = TrigMatching::wholeWord,
                     .specifier = TrigSpecifier::useRegex,
                     .caseSensitive = true,
                     .enabled = false,
                     .useSubstitution = true,
                     .echoReply = true});
    const QString xml = QStringLiteral("<TRIGGER FLAGS=\"%1\"/>").arg(GetParam().flags);
    trigger.parseXML(triggerElement(xml.toUtf8().constData()));
    EXPECT_EQ(flagFieldsOf(trigger), GetParam().expected);
}

// Shorthands for the values most rows expect. Matching stays wholeWord, the starting value, in
// every row without a matching word, even the empty one, while the other covered fields return to
// their defaults.
constexpr auto change = TrigAppearance::changeAppearance;
constexpr auto wholeWord = TrigMatching::wholeWord;
constexpr auto contains = TrigSpecifier::lineContains;

// Where two words compete in these rows, dontUseStyle wins over gag, matchExactly over
// matchWholeLine, matchWholeLine over matchToEndOfWord, and matchAtStart over useRegex. The word
// useSubsitution, exactly as written, sets useSubstitution. GAG in capitals, bogus and the empty
// word after the last plus are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerFlagsAttribute,
    testing::Values(
        FlagsTextCase{"", {change, wholeWord, contains, false, true, false, false}},
        FlagsTextCase{
            "gag+dontUseStyle",
            {TrigAppearance::dontUseStyle, wholeWord, contains, false, true, false, false}},
        FlagsTextCase{"gag", {TrigAppearance::gag, wholeWord, contains, false, true, false, false}},
        FlagsTextCase{"matchWholeLine+matchExactly",
                      {change, TrigMatching::exact, contains, false, true, false, false}},
        FlagsTextCase{"matchToEndOfWord+matchWholeLine",
                      {change, TrigMatching::wholeLine, contains, false, true, false, false}},
        FlagsTextCase{"useRegex+matchAtStart",
                      {change, wholeWord, TrigSpecifier::startsWith, false, true, false, false}},
        FlagsTextCase{"useRegex",
                      {change, wholeWord, TrigSpecifier::useRegex, false, true, false, false}},
        FlagsTextCase{"useSubsitution", {change, wholeWord, contains, false, true, true, false}},
        FlagsTextCase{"GAG+disabled+caseSensitive+echoReply+bogus+",
                      {change, wholeWord, contains, true, false, false, true}}));

// A flags word given to the constructor replaces every field it covers, even those it does not
// name, so caseSensitive goes back to false. Fields outside the word, such as reply and style,
// come from the fields argument. With no word, the fields argument is kept whole.
TEST(Trigger, FlagsWordOfTheConstructorOverridesTheFieldsItCovers)
{
    const TrigTextStyle style(TrigFace{TrigFace::bold}, std::nullopt, std::nullopt);
    const Trigger trigger(QStringLiteral("pattern"),
                          TrigFlags{TrigFlags::gag, TrigFlags::matchWholeLine},
                          {.appearance = TrigAppearance::dontUseStyle,
                           .matching = TrigMatching::wholeWord,
                           .caseSensitive = true,
                           .reply = QStringLiteral("eat bread"),
                           .style = style});
    EXPECT_EQ(trigger.name(), "pattern");
    EXPECT_EQ(trigger.appearance(), TrigAppearance::gag);
    EXPECT_EQ(trigger.matching(), TrigMatching::wholeLine);
    EXPECT_FALSE(trigger.caseSensitive());
    EXPECT_EQ(trigger.reply(), "eat bread");
    EXPECT_EQ(trigger.style()->on(), "\x1b[;1m");

    const Trigger withoutWord(QStringLiteral("pattern"), std::nullopt,
                              {.appearance = TrigAppearance::dontUseStyle, .caseSensitive = true});
    EXPECT_EQ(withoutWord.appearance(), TrigAppearance::dontUseStyle);
    EXPECT_TRUE(withoutWord.caseSensitive());
}

// The matched text is checked apart from fields() and is copied too, while the objectID is new.
TEST(Trigger, CopyHasEveryFieldUnderANewIdentity)
{
    Trigger original(QStringLiteral("(\\w+) arrives"), std::nullopt,
                     {.audioType = TrigAudioType::speakEvent,
                      .style = TrigTextStyle(TrigFace{TrigFace::foreColor}, red, std::nullopt),
                      .voice = QStringLiteral("Alex")});
    original.setMatchedText(QStringLiteral("Bob arrives"));

    const auto copy = original.copy();
    EXPECT_NE(copy->objectID(), original.objectID());
    EXPECT_EQ(copy->name(), original.name());
    EXPECT_EQ(copy->fields(), original.fields());
    EXPECT_EQ(copy->matchedText(), "Bob arrives");
}

// Each setter emits propertyChanged only on a real change. The second setReply and setStyle calls
// are silent. The first setStyle counts, going from no style to an empty one. Applying the
// trigger's own flags is silent. gag with matchExactly announces only appearance, since matching
// was already exact. setMatchedText is never announced.
TEST(Trigger, SettersAnnounceRealChangesOnly)
{
    Trigger trigger;
    QStringList changed;
    QObject::connect(&trigger, &QuorlanObject::propertyChanged,
                     [&changed](const QString& property) { changed.append(property); });

    trigger.setReply(QStringLiteral("bow"));
    trigger.setReply(QStringLiteral("bow"));
    trigger.setStyle(TrigTextStyle());
    trigger.setStyle(TrigTextStyle());
    trigger.applyFlags(trigger.flags());
    trigger.applyFlags(TrigFlags{TrigFlags::gag, TrigFlags::matchExactly});
    trigger.setMatchedText(QStringLiteral("not announced"));
    EXPECT_EQ(changed, (QStringList{"reply", "style", "appearance"}));
}

struct TypeAudioCase {
    const char* attributes;
    TrigType type;
    TrigAudioType audioType;
};

void PrintTo(const TypeAudioCase& testCase, std::ostream* out)
{
    *out << testCase.attributes;
}

class TriggerTypeAndAudio : public testing::TestWithParam<TypeAudioCase> {};

TEST_P(TriggerTypeAndAudio, ReadsKnownTextsOnly)
{
    // Starts from a sound trigger, so that an ignored AUDIO value is seen to be ignored.
    Trigger trigger(QString(), std::nullopt, {.audioType = TrigAudioType::sound});
    const QString xml = QStringLiteral("<TRIGGER %1/>").arg(GetParam().attributes);
    trigger.parseXML(triggerElement(xml.toUtf8().constData()));
    EXPECT_EQ(trigger.type(), GetParam().type);
    EXPECT_EQ(trigger.audioType(), GetParam().audioType);
}

// Only the exact text output gives an output trigger; any other TYPE, including Output and the
// empty text, gives input. AUDIO is set only for an exact known name and otherwise keeps sound.
// Without a TYPE attribute the type stays output.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTypeAndAudio,
    testing::Values(TypeAudioCase{R"(TYPE="input")", TrigType::input, TrigAudioType::sound},
                    TypeAudioCase{R"(TYPE="output")", TrigType::output, TrigAudioType::sound},
                    TypeAudioCase{R"(TYPE="Output")", TrigType::input, TrigAudioType::sound},
                    TypeAudioCase{R"(TYPE="")", TrigType::input, TrigAudioType::sound},
                    TypeAudioCase{R"(AUDIO="silent")", TrigType::output, TrigAudioType::silent},
                    TypeAudioCase{R"(AUDIO="speakEvent")", TrigType::output,
                                  TrigAudioType::speakEvent},
                    TypeAudioCase{R"(AUDIO="sayText")", TrigType::output, TrigAudioType::sayText},
                    TypeAudioCase{R"(AUDIO="loud")", TrigType::output, TrigAudioType::sound},
                    TypeAudioCase{R"(AUDIO="SayText")", TrigType::output, TrigAudioType::sound}));

struct StyleCase {
    const char* label;
    const char* attributes;
    std::optional<TrigTextStyle> expected;
};

void PrintTo(const StyleCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TriggerStyleAttributes : public testing::TestWithParam<StyleCase> {};

TEST_P(TriggerStyleAttributes, BuildTheStyle)
{
    const QString xml = QStringLiteral("<TRIGGER %1/>").arg(GetParam().attributes);
    const auto trigger = readTrigger(xml.toUtf8().constData());
    // Styles compare with their sequences, so this also checks that the read style is ready.
    EXPECT_EQ(trigger->style(), GetParam().expected);
}

using Face = TrigFace;

// A colour with no FACE sets its own face bit, while a FACE, before or after the colours, is kept
// as stored and gains no bits. FGCOLOR beats COLOR, and hex case does not matter. useFore found
// anywhere in FLAGS takes the foreColor bit off but keeps the colour. An unreadable colour still
// sets its bit but leaves the colour absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerStyleAttributes,
    testing::Values(
        StyleCase{"no style attributes", R"(NAME="x" FLAGS="useFore")", std::nullopt},
        StyleCase{"colour alone", R"(COLOR="#FF0000")",
                  TrigTextStyle(Face{Face::foreColor}, red, std::nullopt)},
        StyleCase{"fore and back colour", R"(BGCOLOR="#0000ff" FGCOLOR="#FF0000")",
                  TrigTextStyle(Face{Face::foreColor, Face::backColor}, red, blue)},
        StyleCase{"FGCOLOR wins over COLOR", R"(FGCOLOR="#FF0000" COLOR="#FF8000")",
                  TrigTextStyle(Face{Face::foreColor}, red, std::nullopt)},
        StyleCase{"useFore takes the colour bit off", R"(COLOR="#FF0000" FLAGS="gag+useFore")",
                  TrigTextStyle(Face{}, red, std::nullopt)},
        StyleCase{"useFore anywhere in the text", R"(FACE="bold+foreColor" FLAGS="xuseForeColor")",
                  TrigTextStyle(Face{Face::bold}, std::nullopt, std::nullopt)},
        StyleCase{"face alone", R"(FACE="italic+underline")",
                  TrigTextStyle(Face{Face::italic, Face::underline}, std::nullopt, std::nullopt)},
        StyleCase{"stored face kept, face first", R"(FACE="bold" FGCOLOR="#FF0000")",
                  TrigTextStyle(Face{Face::bold}, red, std::nullopt)},
        StyleCase{"stored face kept, face last", R"(BGCOLOR="#0000FF" FACE="bold+foreColor")",
                  TrigTextStyle(Face{Face::bold, Face::foreColor}, std::nullopt, blue)},
        StyleCase{"empty face", R"(FACE="")", TrigTextStyle(Face{}, std::nullopt, std::nullopt)},
        StyleCase{"unreadable colour", R"(FGCOLOR="red")",
                  TrigTextStyle(Face{Face::foreColor}, std::nullopt, std::nullopt)}));

// A style read from a file has its on and off sequences built already; its foreground bit comes
// from the colour alone.
TEST(Trigger, ColourReadAloneIsReadyToShow)
{
    const auto trigger = readTrigger(R"(<TRIGGER NAME="x" FGCOLOR="#FF8000"/>)");
    ASSERT_TRUE(trigger->style());
    EXPECT_EQ(trigger->style()->on(), "\x1b[;38:2;255;128;0m");
    EXPECT_EQ(trigger->style()->off(), "\x1b[;39m");
}

// Child texts lose leading and trailing whitespace, including the tab and newline around WORDEND.
// A SAY element with no text leaves the field absent rather than empty.
TEST(Trigger, ChildTextsAreTrimmedAndEmptyChildrenLeaveFieldsAbsent)
{
    const auto trigger = readTrigger("<TRIGGER><REPLY>  look north \r\n</REPLY><SAY/>"
                                     "<WORDEND>\t.,;\n</WORDEND><VOICE>x</VOICE></TRIGGER>");
    EXPECT_EQ(trigger->reply(), "look north");
    EXPECT_EQ(trigger->say(), std::nullopt);
    EXPECT_EQ(trigger->wordEnding(), ".,;");
    // VOICE is an attribute, never a child.
    EXPECT_EQ(trigger->voice(), std::nullopt);
}

struct SubstitutionCase {
    const char* children;
    std::optional<QString> expected;
};

void PrintTo(const SubstitutionCase& testCase, std::ostream* out)
{
    *out << testCase.children;
}

class TriggerSubstitution : public testing::TestWithParam<SubstitutionCase> {};

// When both spellings are present, SUBSITUTION gives the value in either order. An empty
// SUBSITUTION leaves the substitution absent, even beside a filled SUBSTITUTION.
TEST_P(TriggerSubstitution, MisspeltElementComesFirst)
{
    const QString xml = QStringLiteral("<TRIGGER>%1</TRIGGER>").arg(GetParam().children);
    const auto trigger = readTrigger(xml.toUtf8().constData());
    EXPECT_EQ(trigger->substitution(), GetParam().expected);

    // Writing uses only the SUBSTITUTION spelling, and no child at all when the substitution is
    // absent.
    const QStringList written = childTexts(trigger->toXMLElement());
    EXPECT_EQ(written, GetParam().expected ? QStringList{"SUBSTITUTION=" + *GetParam().expected}
                                           : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerSubstitution,
    testing::Values(
        SubstitutionCase{"<SUBSTITUTION>new</SUBSTITUTION><SUBSITUTION>old</SUBSITUTION>",
                         QStringLiteral("old")},
        SubstitutionCase{"<SUBSTITUTION> new </SUBSTITUTION>", QStringLiteral("new")},
        SubstitutionCase{"<SUBSITUTION>old</SUBSITUTION>", QStringLiteral("old")},
        SubstitutionCase{"<SUBSITUTION/><SUBSTITUTION>new</SUBSTITUTION>", std::nullopt},
        SubstitutionCase{"", std::nullopt}));

// Attribute names are matched case-sensitively: the lowercase name is reported and skipped, so
// NAME keeps Hello. COLOUR is reported and adds no style. Each unknown attribute gives one
// diagnostic line, in element order.
TEST(Trigger, UnknownAttributesAreNamedAndSkipped)
{
    DiagnosticsRecorder diagnostics;
    const auto trigger = readTrigger(
        R"(<TRIGGER COLOUR="red" NAME="Hello" FLAGS="gag" name="lower" SOUND="Glass"/>)");
    EXPECT_EQ(diagnostics.lines(), (QStringList{"skipping trigger attribute COLOUR",
                                                "skipping trigger attribute name"}));
    EXPECT_EQ(trigger->name(), "Hello");
    EXPECT_EQ(trigger->appearance(), TrigAppearance::gag);
    EXPECT_EQ(trigger->sound(), "Glass");
    EXPECT_EQ(trigger->style(), std::nullopt);
}

// Attributes come out as NAME, TYPE, FLAGS, FACE, BGCOLOR, FGCOLOR, SOUND, AUDIO, VOICE, and
// children as WORDEND, REPLY, SAY, SUBSTITUTION. Colours are written as upper-case hex. A default
// trigger writes four attributes and no children, because absent texts and styles write nothing.
TEST(Trigger, WritesAttributesAndChildrenInTheirOrder)
{
    const Trigger trigger(
        QStringLiteral("tells you"), std::nullopt,
        {.audioType = TrigAudioType::sayText,
         .matching = TrigMatching::wholeWord,
         .type = TrigType::input,
         .echoReply = true,
         .reply = QStringLiteral("reply hi"),
         .say = QStringLiteral("a tell"),
         .sound = QStringLiteral("Glass"),
         .style = TrigTextStyle(Face{Face::bold, Face::foreColor, Face::backColor}, orange, blue),
         .substitution = QStringLiteral("<tell>"),
         .voice = QStringLiteral("Alex"),
         .wordEnding = QStringLiteral(".,")});
    const XmlElement element = trigger.toXMLElement();
    EXPECT_EQ(element.name(), "TRIGGER");
    EXPECT_EQ(attributeTexts(element),
              (QStringList{"NAME=tells you", "TYPE=input", "FLAGS=matchToEndOfWord+echoReply",
                           "FACE=bold+foreColor+backColor", "BGCOLOR=#0000FF", "FGCOLOR=#FF8000",
                           "SOUND=Glass", "AUDIO=sayText", "VOICE=Alex"}));
    EXPECT_EQ(childTexts(element),
              (QStringList{"WORDEND=.,", "REPLY=reply hi", "SAY=a tell", "SUBSTITUTION=<tell>"}));

    const XmlElement plain = Trigger().toXMLElement();
    EXPECT_EQ(attributeTexts(plain), (QStringList{"NAME=<new trigger>", "TYPE=output",
                                                  "FLAGS=matchExactly", "AUDIO=silent"}));
    EXPECT_EQ(plain.childCount(), 0);
}

TEST(Trigger, StyleWithoutAnythingToWriteIsLost)
{
    // None of these three styles writes a FACE or colour attribute, so the reread trigger has no
    // style at all.
    for (const TrigTextStyle& style :
         {TrigTextStyle(), TrigTextStyle(Face{}, std::nullopt, std::nullopt),
          TrigTextStyle(Face{}, Color::withoutComponents(), Color::withoutComponents())}) {
        const Trigger trigger(QStringLiteral("x"), std::nullopt, {.style = style});
        EXPECT_EQ(attributeTexts(trigger.toXMLElement()),
                  (QStringList{"NAME=x", "TYPE=output", "FLAGS=matchExactly", "AUDIO=silent"}));
        EXPECT_EQ(savedAndReloaded(trigger)->style(), std::nullopt);
    }
}

// Colours the user has switched off (a face without their bits, or no face at all) must stay off
// after a save: the colours alone would switch their bits on again when read.
TEST(Trigger, ColoursWithoutAFaceStayOffAfterASave)
{
    for (const std::optional<TrigFace>& face : {std::optional<TrigFace>(), std::optional(Face{})}) {
        SCOPED_TRACE(face ? "empty face" : "no face");
        const Trigger trigger(QStringLiteral("x"), std::nullopt,
                              {.style = TrigTextStyle(face, red, blue)});
        // Both an absent and an empty face are written as an empty FACE beside both colours.
        // Reading that back gives an empty face with the colours kept, and with no face bits the
        // on and off sequences stay empty.
        EXPECT_EQ(attributeTexts(trigger.toXMLElement()),
                  (QStringList{"NAME=x", "TYPE=output", "FLAGS=matchExactly",
                               "FACE=", "BGCOLOR=#0000FF", "FGCOLOR=#FF0000", "AUDIO=silent"}));

        const auto reread = savedAndReloaded(trigger);
        ASSERT_TRUE(reread->style());
        EXPECT_EQ(reread->style()->face(), Face{});
        EXPECT_EQ(reread->style()->foreColor(), red);
        EXPECT_EQ(reread->style()->backColor(), blue);
        EXPECT_TRUE(reread->style()->on().isEmpty());
        EXPECT_TRUE(reread->style()->off().isEmpty());
    }
}

TEST(Trigger, UseForeIsNeverWritten)
{
    // useFore is only ever read. The written FLAGS hold gag plus matchExactly, which a default
    // matching always writes, and the colour read from COLOR is written as FGCOLOR.
    const auto trigger = readTrigger(R"(<TRIGGER FLAGS="gag+useFore" COLOR="#FF0000"/>)");
    const QStringList attributes = attributeTexts(trigger->toXMLElement());
    EXPECT_TRUE(attributes.contains("FLAGS=matchExactly+gag"));
    EXPECT_TRUE(attributes.contains("FGCOLOR=#FF0000"));
}

struct RoundTripCase {
    const char* label;
    const char* name;
    Trigger::Fields fields;
};

void PrintTo(const RoundTripCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class TriggerRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Writes to document bytes and reads them back; the name and every field must come back equal.
TEST_P(TriggerRoundTrip, ReadsBackWhatItWrote)
{
    const Trigger trigger(QString::fromUtf8(GetParam().name), std::nullopt, GetParam().fields);
    const auto reread = savedAndReloaded(trigger);
    EXPECT_EQ(reread->name(), trigger.name());
    EXPECT_EQ(reread->fields(), trigger.fields());
}

// The every-field row puts XML special characters in reply, non-ASCII text in say and a newline
// inside substitution, all of which must survive since reading trims only outer whitespace. The
// face rows check that a stored face without the bits of its colours comes back exactly as stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerRoundTrip,
    testing::Values(
        RoundTripCase{"new trigger", "<new trigger>", {}},
        RoundTripCase{"every field",
                      "(\\w+) tells you, \"(.*)\"$",
                      {.audioType = TrigAudioType::sayText,
                       .appearance = TrigAppearance::dontUseStyle,
                       .matching = TrigMatching::wholeLine,
                       .specifier = TrigSpecifier::useRegex,
                       .type = TrigType::input,
                       .caseSensitive = true,
                       .enabled = false,
                       .useSubstitution = true,
                       .echoReply = true,
                       .reply = QStringLiteral("tell $1 <ok> & \"thanks\""),
                       .say = QString::fromUtf8("caf\xC3\xA9 \xE2\x86\x92 north"),
                       .sound = QStringLiteral("Glass"),
                       .style = TrigTextStyle(
                           Face{Face::underline, Face::foreColor, Face::backColor}, orange, blue),
                       .substitution = QStringLiteral("a\nb"),
                       .voice = QStringLiteral("Alex"),
                       .wordEnding = QStringLiteral(".,;!?")}},
        RoundTripCase{"face without the bits of its stored colours",
                      "hungry",
                      {.appearance = TrigAppearance::gag,
                       .specifier = TrigSpecifier::startsWith,
                       .style = TrigTextStyle(Face{Face::bold}, red, blue)}},
        RoundTripCase{
            "empty face with stored colours", "quiet", {.style = TrigTextStyle(Face{}, red, blue)}},
        RoundTripCase{"face with one of two stored colours",
                      "thirsty",
                      {.matching = TrigMatching::wholeWord,
                       .style = TrigTextStyle(Face{Face::blink, Face::backColor}, red, blue)}},
        RoundTripCase{"sound trigger",
                      "bell",
                      {.audioType = TrigAudioType::sound, .sound = QStringLiteral("Ping")}}));

// Reads each TRIGGER under the TRIGGERS element of WORLD into objects, in file order, with style
// sequences already built, and writes one child per trigger back.
TEST(TriggerMan, ReadsTriggersInFileOrderReadyToUse)
{
    TriggerMan triggers;
    triggers.parseXML(XmlSelection::fromBytes(R"(<WORLD><TRIGGERS>
        <TRIGGER NAME="first"/>
        <TRIGGER NAME="second" FGCOLOR="#FF0000" FLAGS="matchWholeLine"/>
        <TRIGGER NAME="third" TYPE="input"/>
        </TRIGGERS></WORLD>)")
                          .select(QStringLiteral("WORLD")));

    ASSERT_EQ(triggers.objects.size(), 3u);
    EXPECT_EQ(triggers.objects[0]->name(), "first");
    EXPECT_EQ(triggers.objects[1]->matching(), TrigMatching::wholeLine);
    EXPECT_EQ(triggers.objects[1]->style()->on(), "\x1b[;38:2;255;0;0m");
    EXPECT_EQ(triggers.objects[2]->type(), TrigType::input);
    EXPECT_EQ(triggers.toXMLElement().childCount(), 3);
}

} // namespace
