/*
 * Checks how a World is written as a WORLD XML element and read back from one. toXMLElement fixes
 * the attribute names, their order and the text of each default. parseXML, reached here through
 * readWorld, converts each attribute, and a value that does not fit leaves the field as it was. A
 * parameterised suite feeds single attributes through that reader. Further tests cover child
 * elements, unknown attributes reported through DiagnosticsRecorder, which children get written,
 * and fresh object IDs when WorldMan reads the same list twice.
 */
#include "DiagnosticsRecorder.h"
#include "QtPrinters.h"
#include "model/World.h"
#include "model/WorldMan.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Returns the value of the first attribute whose name matches exactly, or the text "<absent>" when
// none matches, so a missing attribute fails a comparison with "" instead of passing it.
QString attribute(const XmlElement& element, const char* name)
{
    for (const XmlAttribute& attribute : element.attributes()) {
        if (attribute.name == QLatin1String(name))
            return attribute.value;
    }
    return QStringLiteral("<absent>");
}

// Parses the bytes, selects the WORLD element and has a default-constructed World read it, so
// every field the XML leaves unset keeps its default and tests can compare against those defaults.
std::shared_ptr<World> readWorld(const QByteArray& worldXml)
{
    auto world = std::make_shared<World>();
    world->parseXML(XmlSelection::fromBytes(worldXml).select(QStringLiteral("WORLD")));
    return world;
}

// The writer emits every attribute even at its default, in one fixed order, and no child elements
// when there is nothing to put in them.
TEST(WorldElement, NewWorldIsWrittenWithEveryAttributeInOrder)
{
    const XmlElement element = World().toXMLElement();
    QStringList names;
    for (const XmlAttribute& attribute : element.attributes())
        names.append(attribute.name);
    EXPECT_EQ(names.join(u' '),
              "URL NAME FLAGS CMDMARKER VARMARKER WILDMARKER FORECOLOR BACKCOLOR LINKCOLOR "
              "ECHOBGCOLOR INTENSECOLOR INTENSETYPE FONT FONTSIZE MONO MONOSIZE MCPFONT "
              "MCPFONTSIZE RESOLUTION POSITION WINDOWSIZE ZOOMED OUTPUTMAX OUTPUTMIN FLUSHTICKS "
              "RETRYSECS KEEPALIVEMINS LOGFILEPATH LOGGINGENABLED LOGGINGTYPE");
    // URL comes out present but empty, matching the empty telnetString of a new world; the
    // "<absent>" marker is what tells the two apart.
    EXPECT_EQ(attribute(element, "URL"), "");
    EXPECT_EQ(attribute(element, "FLAGS"), "ansi+html");
    EXPECT_EQ(attribute(element, "BACKCOLOR"), "#666699");
    EXPECT_EQ(attribute(element, "FONTSIZE"), "9");
    // RESOLUTION joins output rows, columns and input rows with x, so the defaults 24, 80 and 2
    // give 24x80x2.
    EXPECT_EQ(attribute(element, "RESOLUTION"), "24x80x2");
    EXPECT_EQ(attribute(element, "POSITION"), "44,0");
    EXPECT_EQ(attribute(element, "WINDOWSIZE"), "480,270");
    // Booleans are written in upper case, and the reader accepts only TRUE, as a case in the
    // parameterised suite shows.
    EXPECT_EQ(attribute(element, "ZOOMED"), "FALSE");
    EXPECT_EQ(attribute(element, "INTENSETYPE"), "auto");
    EXPECT_EQ(attribute(element, "LOGGINGTYPE"), "append");
    EXPECT_EQ(element.childCount(), 0);
}

// Sets a non-default value on each field, then writes, rereads and writes again; the final byte
// comparison shows that a write after a read loses nothing.
TEST(WorldElement, EverySettingSurvivesWriteAndRead)
{
    World world;
    // The name carries a non-ASCII letter and the XML-special characters <, >, quotes and &, which
    // must be escaped on writing and restored on reading.
    world.setName(QStringLiteral("Caf\u00e9 <of> \"worlds\" & more"));
    // The telnet string is kept as a host and a port, so the reread world is checked through
    // host() and port() rather than through the string.
    world.setTelnetString(QStringLiteral("telnet://game.example:4000"));
    world.setFlags(WorldFlags{WorldFlags::echoCmds, WorldFlags::echoCR});
    world.setCmdMarker(QStringLiteral("#!"));
    // Green 0.5 becomes 0x80 in hex text (0.5 × 255 rounded is 128), so rgb(1, 0.5, 0) reads back
    // as FF8000.
    world.setForeColor(Color::rgb(1, 0.5, 0));
    world.setIntensityType(IntensityType::color);
    world.setFontName(QStringLiteral("DejaVu Sans Mono"));
    world.setFontSize(10.5);
    world.setOutputRows(40);
    world.setColumns(132);
    world.setInputRows(3);
    world.setPosition(QPointF(100, -200));
    world.setWindowSize(QSizeF(800, 600));
    world.setZoomed(true);
    // A negative retry time is kept as it is, neither clamped nor refused.
    world.setRetrySecs(-5);
    world.setLogfilePath(QStringLiteral("/home/player/game.log"));
    world.setLoggingEnabled(true);
    world.setLoggingType(LoggingType::overwrite);
    world.setLogonCmd(QStringLiteral("connect guest"));
    world.setLogoffCmd(QStringLiteral("quit"));

    const auto bytes = world.toXMLElement().toDocumentBytes();
    ASSERT_TRUE(bytes);
    const auto reread = readWorld(*bytes);

    EXPECT_EQ(reread->name(), world.name());
    EXPECT_EQ(reread->host(), "game.example");
    EXPECT_EQ(reread->port(), 4000u);
    EXPECT_EQ(reread->flags(), world.flags());
    EXPECT_EQ(reread->cmdMarker(), "#!");
    EXPECT_EQ(reread->foreColor().hexText(), "FF8000");
    EXPECT_EQ(reread->intensityType(), IntensityType::color);
    EXPECT_EQ(reread->fontName(), "DejaVu Sans Mono");
    EXPECT_EQ(reread->fontSize(), 10); // sizes are stored by their integer part
    EXPECT_EQ(reread->outputRows(), 40);
    EXPECT_EQ(reread->columns(), 132);
    EXPECT_EQ(reread->inputRows(), 3);
    EXPECT_EQ(reread->position(), QPointF(100, -200));
    EXPECT_EQ(reread->windowSize(), QSizeF(800, 600));
    EXPECT_TRUE(reread->zoomed());
    EXPECT_EQ(reread->retrySecs(), -5);
    EXPECT_EQ(reread->logfilePath(), "/home/player/game.log");
    EXPECT_TRUE(reread->loggingEnabled());
    EXPECT_EQ(reread->loggingType(), LoggingType::overwrite);
    EXPECT_EQ(reread->logonCmd(), "connect guest");
    EXPECT_EQ(reread->logoffCmd(), "quit");
    // The second write starts from the reread world, whose font size is already 10, so its bytes
    // must equal the first write exactly.
    EXPECT_EQ(reread->toXMLElement().toDocumentBytes().value(), *bytes);
}

// One parameter row: attribute text placed inside a WORLD element, a predicate on the World read
// from it, and a label printed when the predicate fails.
struct AttributeCase {
    const char* attributes;
    std::function<bool(const World&)> holds;
    const char* what;
};

class WorldAttributeReading : public testing::TestWithParam<AttributeCase> {};

TEST_P(WorldAttributeReading, ConvertsOrKeepsTheField)
{
    // Wrapping the text as <WORLD .../> means each case tests one conversion against otherwise
    // default fields.
    const auto world = readWorld(QByteArray("<WORLD ") + GetParam().attributes + QByteArray("/>"));
    EXPECT_TRUE(GetParam().holds(*world)) << GetParam().what;
}

// Rows expecting a default show a refused value leaving the field as it was. For example,
// POSITION='100' has one number, so the position stays 44,0. A RESOLUTION with two parts, or with
// one part out of range, leaves all three parts unchanged. Accepted forms include a colour without
// #, a signed integer such as +500, and INTENSETYPE as either a number or a label. A known flag
// survives next to an unknown name, and LOGOFFCMD is also read when it is an attribute.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldAttributeReading,
    testing::Values(
        AttributeCase{"URL='game.example:4000'", [](auto& w) { return w.host().isEmpty(); },
                      "a URL without the telnet prefix is ignored"},
        AttributeCase{"POSITION='100,200'",
                      [](auto& w) { return w.position() == QPointF(100, 200); }, "position"},
        AttributeCase{"POSITION='100'", [](auto& w) { return w.position() == QPointF(44, 0); },
                      "one number is not a position"},
        AttributeCase{"WINDOWSIZE='1e30,5'",
                      [](auto& w) { return w.windowSize() == QSizeF(480, 270); },
                      "a size that cannot be written back is refused"},
        AttributeCase{"RESOLUTION='24x80'", [](auto& w) { return w.inputRows() == 2; },
                      "two parts change nothing"},
        AttributeCase{"RESOLUTION='30x90x99999999999'",
                      [](auto& w) { return w.outputRows() == 24 && w.columns() == 80; },
                      "an out-of-range part changes nothing"},
        AttributeCase{"INTENSETYPE='1'",
                      [](auto& w) { return w.intensityType() == IntensityType::bold; }, "number"},
        AttributeCase{"INTENSETYPE='bold'",
                      [](auto& w) { return w.intensityType() == IntensityType::bold; }, "label"},
        AttributeCase{"INTENSETYPE='7'",
                      [](auto& w) { return w.intensityType() == IntensityType::automatic; },
                      "unknown number"},
        AttributeCase{"LOGGINGTYPE='1'",
                      [](auto& w) { return w.loggingType() == LoggingType::append; },
                      "numbers are not logging types"},
        AttributeCase{"ZOOMED='true'", [](auto& w) { return !w.zoomed(); }, "only TRUE is true"},
        AttributeCase{"FONTSIZE='big'", [](auto& w) { return w.fontSize() == 9; },
                      "a size that is not a number"},
        AttributeCase{"FONTSIZE=' 12'", [](auto& w) { return w.fontSize() == 9; },
                      "the whole text must be the number"},
        AttributeCase{"OUTPUTMAX='+500'", [](auto& w) { return w.outputMax() == 500; },
                      "a signed integer"},
        AttributeCase{"OUTPUTMAX='5.5'", [](auto& w) { return w.outputMax() == 102400; },
                      "not an integer"},
        AttributeCase{"OUTPUTMAX='99999999999999999999'",
                      [](auto& w) { return w.outputMax() == 102400; }, "out of range"},
        AttributeCase{"FORECOLOR='FF0000'",
                      [](auto& w) { return w.foreColor() == Color::rgb(1, 0, 0); },
                      "a colour without #"},
        AttributeCase{"FORECOLOR='#FFF'",
                      [](auto& w) { return w.foreColor() == Color::rgb(1, 1, 1); }, "not a colour"},
        AttributeCase{"FLAGS='echoCmds+bogus'", [](auto& w) { return w.flags().rawValue() == 2; },
                      "flags"},
        AttributeCase{"URL='telnet://h:5' LOGOFFCMD='bye'",
                      [](auto& w) { return w.host() == "h" && w.logoffCmd() == "bye"; },
                      "log-off command as an attribute"}));

// A LOGOFFCMD child wins over the LOGOFFCMD attribute, and command text in children is trimmed of
// surrounding whitespace, including newlines and \r\n.
TEST(WorldElement, ChildrenAreTrimmedAndTheLogoffChildWins)
{
    const auto world = readWorld("<WORLD LOGOFFCMD='attribute'>"
                                 "<LOGONCMD>\nlook\n</LOGONCMD>"
                                 "<LOGOFFCMD>  child \r\n</LOGOFFCMD></WORLD>");
    EXPECT_EQ(world->logonCmd(), "look");
    EXPECT_EQ(world->logoffCmd(), "child");
}

// The recorder is in place before reading, so each unknown attribute's message can be compared as
// one line, in document order, while known ones are still read.
TEST(WorldElement, UnknownAttributesAreNamedAndSkipped)
{
    DiagnosticsRecorder diagnostics;
    const auto world = readWorld("<WORLD NAME='n' COLOUR='x' SPEED='9'/>");
    EXPECT_EQ(world->name(), "n");
    EXPECT_EQ(diagnostics.lines(), (QStringList{"skipping world XML attribute COLOUR",
                                                "skipping world XML attribute SPEED"}));
}

// Children appear only when there is content for them: a logon command gives LOGONCMD and a single
// trigger gives TRIGGERS, in that order.
TEST(WorldElement, EmptyListsAndCommandsWriteNoChildren)
{
    World world;
    EXPECT_EQ(world.toXMLElement().childCount(), 0);
    world.setLogonCmd(QStringLiteral("look"));
    // A default Trigger is enough, since only whether the list is non-empty decides if TRIGGERS is
    // written.
    world.triggerMan().objects.push_back(std::make_shared<Trigger>());
    const XmlElement element = world.toXMLElement();
    ASSERT_EQ(element.childCount(), 2);
    EXPECT_EQ(element.children()[0].name(), "LOGONCMD");
    EXPECT_EQ(element.children()[1].name(), "TRIGGERS");
}

// Reading identical XML into two WorldMan instances must give four distinct object IDs, so no ID
// repeats across reads, and the worlds keep the file's order.
TEST(WorldElement, ReadingTwiceMakesNewIdentities)
{
    const QByteArray xml = "<WORLDS><WORLD NAME='a'/><WORLD NAME='b'/></WORLDS>";
    WorldMan first;
    WorldMan second;
    first.parseXML(XmlSelection::fromBytes(xml));
    second.parseXML(XmlSelection::fromBytes(xml));
    ASSERT_EQ(first.objects.size(), 2u);
    ASSERT_EQ(second.objects.size(), 2u);
    // A repeated ID would collapse in the set and bring its size below 4.
    QSet<QuorlanObjectID> ids;
    for (const auto* list : {&first, &second}) {
        for (const auto& world : list->objects)
            ids.insert(world->objectID());
    }
    EXPECT_EQ(ids.size(), 4);
    EXPECT_EQ(first.objects[1]->name(), "b");
}

} // namespace
