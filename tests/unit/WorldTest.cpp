/*
 * Tests the World model on its own: its defaults, the desktop default font, and how a telnet
 * string is split into host and port. It also covers the flag setters, the two kinds of copy, and
 * by-name property access. QSignalSpy records QuorlanObject::propertyChanged, so a test can check
 * which property names were announced, or that none was.
 */
#include "model/World.h"
#include "QtPrinters.h"
#include "model/XmlSelection.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Colours are compared through hexText, six hex digits without #.
TEST(World, NewWorldHasTheDocumentedDefaults)
{
    const World world;
    EXPECT_TRUE(world.editable());
    EXPECT_EQ(world.telnetString(), "");
    EXPECT_EQ(world.flags().rawValue(), 9u);
    EXPECT_TRUE(world.ansiEnabled());
    EXPECT_TRUE(world.htmlEnabled());
    EXPECT_EQ(world.backColor().hexText(), "666699");
    EXPECT_EQ(world.echoBackColor().hexText(), "9CA6FF");
    EXPECT_EQ(world.cmdMarker(), "##");
    EXPECT_EQ(world.position(), QPointF(44, 0));
    EXPECT_EQ(world.windowSize(), QSizeF(480, 270));
    EXPECT_EQ(world.outputMax(), 102400);
    EXPECT_EQ(world.loggingType(), LoggingType::append);
    EXPECT_EQ(world.intensityType(), IntensityType::automatic);
}

// "Monaco" is on few Linux desktops: a new world starts in the desktop's fixed-width font, which
// the desktop names at start-up, while a world file keeps the fonts it names.
TEST(World, NewWorldsTakeTheDesktopsFontAndFilesKeepTheirOwn)
{
    // Checks the built-in default first; setDefaultFont affects every later World, so the test
    // restores Monaco, 9 before its checks.
    EXPECT_EQ(World().fontName(), QStringLiteral("Monaco"));
    // read is also constructed after this call, so reading Courier and 12 back shows that a file's
    // attributes replace the default.
    World::setDefaultFont(QStringLiteral("DejaVu Sans Mono"), 11);
    const World fresh;
    World read;
    read.parseXML(XmlSelection::fromBytes(R"(<WORLD FONT="Courier" FONTSIZE="12"/>)")
                      .select(QStringLiteral("WORLD")));
    World::setDefaultFont(QStringLiteral("Monaco"), 9);

    // Main, mono and MCP fonts all take the same default name and size.
    for (const auto& [name, size] : {std::pair{fresh.fontName(), fresh.fontSize()},
                                     std::pair{fresh.monoFontName(), fresh.monoFontSize()},
                                     std::pair{fresh.MCPFontName(), fresh.MCPFontSize()}}) {
        EXPECT_EQ(name, QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(size, 11);
    }
    EXPECT_EQ(read.fontName(), QStringLiteral("Courier"));
    EXPECT_EQ(read.fontSize(), 12);
}

// One row: text given to setTelnetString and the host and port expected afterwards.
struct TelnetCase {
    const char* text;
    const char* host;
    quint32 port;
};

class WorldTelnetString : public testing::TestWithParam<TelnetCase> {};

// Starting from old.example port 7 shows which parts a malformed string leaves untouched.
TEST_P(WorldTelnetString, SetsHostAndPortFromTheText)
{
    World world;
    world.setHost(QStringLiteral("old.example"));
    world.setPort(7);
    world.setTelnetString(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(world.host(), QString::fromUtf8(GetParam().host));
    EXPECT_EQ(world.port(), GetParam().port);
}

// A string with no colon, or too many parts, changes nothing. A valid host with a port that is not
// an unsigned 32-bit number changes only the host, keeping port 7. The prefix is optional, and ::1
// becomes localhost.
INSTANTIATE_TEST_SUITE_P(Cases, WorldTelnetString,
                         testing::Values(TelnetCase{"telnet://game.example:4000", "game.example",
                                                    4000},
                                         TelnetCase{"game.example:4000", "game.example", 4000},
                                         TelnetCase{"::1:23", "localhost", 23},
                                         TelnetCase{"game.example", "old.example", 7},
                                         TelnetCase{"a:b:c", "old.example", 7},
                                         TelnetCase{"game.example:x", "game.example", 7},
                                         TelnetCase{"game.example:4294967296", "game.example", 7},
                                         TelnetCase{"game.example:-1", "game.example", 7}));

TEST(World, TelnetStringReadsHostAndPort)
{
    World world;
    world.setHost(QStringLiteral("game.example"));
    world.setPort(4000);
    EXPECT_EQ(world.telnetString(), "telnet://game.example:4000");
}

// Turning ansi off clears only its bit. Turning html on while it is already on leaves the flags as
// they were and emits no propertyChanged.
TEST(World, FlagPropertiesChangeOnlyTheirBit)
{
    World world;
    world.setAnsiEnabled(false);
    EXPECT_EQ(world.flags().rawValue(), 8u);

    QSignalSpy changes(&world, &QuorlanObject::propertyChanged);
    world.setHtmlEnabled(true);
    EXPECT_EQ(world.flags().rawValue(), 8u);
    EXPECT_EQ(changes.count(), 0);
}

// copy gives a new objectID and an editable world even when the source is not editable, while the
// name, settings and log path carry over.
TEST(World, CopyTakesSettingsAndListsButNotIdentityOrEditability)
{
    World source;
    source.setName(QStringLiteral("Source"));
    source.setOutputRows(50);
    source.setEditable(false);
    source.setLogfilePath(QStringLiteral("/tmp/log.txt"));
    source.triggerMan().objects.push_back(std::make_shared<Trigger>());
    source.macroMan().objects.push_back(std::make_shared<Macro>());

    const auto copy = source.copy();
    EXPECT_NE(copy->objectID(), source.objectID());
    EXPECT_EQ(copy->name(), "Source");
    EXPECT_EQ(copy->outputRows(), 50);
    EXPECT_EQ(copy->logfilePath(), "/tmp/log.txt");
    EXPECT_TRUE(copy->editable());
    // The lists come along, holding the very same records, so a document given an edited copy
    // of its world (the world settings) keeps its triggers and macros.
    EXPECT_EQ(copy->triggerMan().objects, source.triggerMan().objects);
    EXPECT_EQ(copy->macroMan().objects, source.macroMan().objects);
    // After the copy's list is cleared the source still holds one trigger, so the two lists are
    // separate even though their records are shared.
    copy->triggerMan().objects.clear();
    EXPECT_EQ(source.triggerMan().objects.size(), 1u);
}

// copyWithOwnRecords gives new trigger and macro objects, so renaming them in the copy leaves the
// source's names.
TEST(World, ACopyWithOwnRecordsSharesNoTriggerOrMacroWithTheSource)
{
    World source;
    source.setName(QStringLiteral("Source"));
    auto trigger = std::make_shared<Trigger>();
    trigger->setName(QStringLiteral("greet"));
    source.triggerMan().objects.push_back(trigger);
    auto macro = std::make_shared<Macro>();
    macro->setName(QStringLiteral("F1"));
    source.macroMan().objects.push_back(macro);

    const auto copy = source.copyWithOwnRecords();
    EXPECT_NE(copy->objectID(), source.objectID());
    EXPECT_EQ(copy->name(), "Source");
    ASSERT_EQ(copy->triggerMan().objects.size(), 1u);
    ASSERT_EQ(copy->macroMan().objects.size(), 1u);
    EXPECT_NE(copy->triggerMan().objects.front(), trigger);
    EXPECT_NE(copy->macroMan().objects.front(), macro);
    copy->triggerMan().objects.front()->setName(QStringLiteral("changed"));
    copy->macroMan().objects.front()->setName(QStringLiteral("changed"));
    EXPECT_EQ(trigger->name(), "greet");
    EXPECT_EQ(macro->name(), "F1");
}

// setValueForKey takes QVariant values by property name; for example, the integer 1 becomes
// LoggingType::overwrite. Setting host or port also announces telnetString, which is derived from
// them.
TEST(World, PropertiesByNameReadWriteAndAnnounce)
{
    World world;
    QSignalSpy changes(&world, &QuorlanObject::propertyChanged);

    EXPECT_TRUE(world.setValueForKey(QStringLiteral("host"), QStringLiteral("game.example")));
    EXPECT_TRUE(world.setValueForKey(QStringLiteral("port"), 4000));
    EXPECT_TRUE(world.setValueForKey(QStringLiteral("loggingType"), 1));
    EXPECT_TRUE(world.setValueForKey(QStringLiteral("foreColor"),
                                     QVariant::fromValue(Color::rgb(1, 0, 0))));
    EXPECT_EQ(world.valueForKey(QStringLiteral("telnetString")), "telnet://game.example:4000");
    EXPECT_EQ(world.loggingType(), LoggingType::overwrite);
    EXPECT_EQ(world.foreColor(), Color::rgb(1, 0, 0));

    // The first argument of each recorded signal is the property name.
    QStringList announced;
    for (const auto& change : changes)
        announced.append(change.at(0).toString());
    EXPECT_TRUE(announced.contains("host"));
    EXPECT_TRUE(announced.contains("port"));
    EXPECT_TRUE(announced.contains("telnetString"));
    EXPECT_TRUE(announced.contains("loggingType"));
}

// Each of these writes must return false: a negative or textual port, logging type 2, a colour
// given as text, an infinite font size, this log path, the flags key and an unknown key.
TEST(World, PropertiesByNameRefuseWhatTheFieldCannotHold)
{
    World world;
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"port", -1},
             {"port", QStringLiteral("many")},
             {"loggingType", 2},
             {"foreColor", QStringLiteral("#FF0000")},
             {"fontSize", std::numeric_limits<double>::infinity()},
             {"logfilePath", QStringLiteral("/etc/passwd")},
             {"flags", 0},
             {"noSuchKey", 1}}) {
        EXPECT_FALSE(world.setValueForKey(QString::fromLatin1(key), value)) << key;
    }
    // Port and log path still hold 0 and empty, so the refused writes changed nothing; flags is
    // missing from World::keys while MCPFontSize is listed.
    EXPECT_EQ(world.port(), 0u);
    EXPECT_EQ(world.logfilePath(), "");
    EXPECT_FALSE(World::keys().contains("flags"));
    EXPECT_TRUE(World::keys().contains("MCPFontSize"));
}

} // namespace
