#include "worldDocument/connection/Session.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "ScriptedServer.h"
#include "TriggerFixtures.h"
#include "model/World.h"
#include "reactions/AudioCue.h"
#include "reactions/TriggerSnapshot.h"
#include "worldDocument/connection/SessionHandler.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ::testing::ElementsAre;
using triggerFixtures::makeTrigger;
using Status = ConnectionStatus;

namespace {

constexpr int patienceMs = ScriptedServer::patienceMs;

const QByteArray doTerminalType = QByteArrayLiteral("\xff\xfd\x18");
const QByteArray willTerminalType = QByteArrayLiteral("\xff\xfb\x18");
const QByteArray sendTerminalType = QByteArrayLiteral("\xff\xfa\x18\x01\xff\xf0");
const QByteArray terminalTypeAnsi = QByteArrayLiteral("\xff\xfa\x18\x00"
                                                      "ANSI\xff\xf0");

struct Printed {
    QString text;
    bool isError = false;
    bool isLineEndRest = false;

    friend bool operator==(const Printed&, const Printed&) = default;
};

void PrintTo(const Printed& printed, std::ostream* out)
{
    *out << (printed.isError ? "error " : "") << (printed.isLineEndRest ? "rest " : "") << '"'
         << printed.text.toStdString() << '"';
}

// The owner's side of the session: what it was told, in order.
class RecordingHandler : public SessionHandler {
public:
    void statusChanged(ConnectionStatus status) override { statuses.push_back(status); }
    void printText(const QString& text, bool isError) override
    {
        printed.push_back({text, isError});
    }
    void printLineEndRest(const QString& text) override { printed.push_back({text, false, true}); }
    void dumpOutput() override { ++dumps; }
    void playAudioCue(const AudioCue& cue) override { cues.push_back(cue); }

    // Everything printed, run together: how the output view shows it.
    QString shownText() const
    {
        QString all;
        for (const Printed& piece : printed)
            all += piece.text;
        return all;
    }

    bool waitForStatus(ConnectionStatus status) const
    {
        return QTest::qWaitFor([&] { return !statuses.empty() && statuses.back() == status; },
                               patienceMs);
    }
    bool waitForShown(const QString& text) const
    {
        return QTest::qWaitFor([&] { return shownText().contains(text); }, patienceMs);
    }

    std::vector<ConnectionStatus> statuses;
    std::vector<Printed> printed;
    int dumps = 0;
    std::vector<AudioCue> cues;
};

class SessionTest : public ::testing::Test {
protected:
    std::shared_ptr<World> worldAt(quint32 port, const QString& host = QStringLiteral("127.0.0.1"))
    {
        auto world = std::make_shared<World>();
        world->setHost(host);
        world->setPort(port);
        world->setFlags(WorldFlags{});
        return world;
    }

    // A session on the scripted server with the world's own triggers, connected and past its
    // first bytes.
    std::unique_ptr<Session> connectedSession(std::shared_ptr<World> world)
    {
        const auto worldTriggers = TriggerSnapshot::compile(world->triggerMan().objects);
        auto session = std::make_unique<Session>(std::move(world), handler);
        session->setUniversalTriggers(universalTriggers);
        session->setWorldTriggers(worldTriggers);
        session->connectAndRun();
        EXPECT_TRUE(server.waitForConnections(server.connectionCount() + 1));
        return session;
    }

    void useUniversalTriggers(const std::vector<std::shared_ptr<Trigger>>& triggers)
    {
        universalTriggers = TriggerSnapshot::compile(triggers);
    }

    // First, so that the sockets below have an event loop.
    QCoreApplication& application = qtTestApplication();
    std::shared_ptr<const TriggerSnapshot> universalTriggers = TriggerSnapshot::compile({});
    RecordingHandler handler;
    ScriptedServer server;
};

Trigger::Fields replying(const QString& reply, TrigType type = TrigType::output)
{
    Trigger::Fields fields;
    fields.type = type;
    fields.reply = reply;
    return fields;
}

TEST_F(SessionTest, AnswersTheNegotiationAndSendsTheLogonCommandOnlyAfterTheFirstText)
{
    auto world = worldAt(server.port());
    world->setLogonCmd(QStringLiteral("connect guest"));
    auto session = connectedSession(world);
    EXPECT_THAT(handler.statuses,
                ElementsAre(Status::BindStart, Status::Binding, Status::BindComplete));

    server.send(doTerminalType);
    ASSERT_TRUE(server.waitForReceived(willTerminalType));
    server.send(sendTerminalType);
    ASSERT_TRUE(server.waitForReceived(terminalTypeAnsi));
    EXPECT_TRUE(handler.waitForStatus(Status::ConnectComplete));
    EXPECT_EQ(server.received(), willTerminalType + terminalTypeAnsi);
    EXPECT_TRUE(handler.printed.empty());

    server.send("Welcome!\r\n");
    ASSERT_TRUE(server.waitForReceived("connect guest\n"));
    EXPECT_EQ(server.received(), willTerminalType + terminalTypeAnsi + "connect guest\n");
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"Welcome!\r\n"}));

    // Once per connection.
    server.send("More.\r\n");
    ASSERT_TRUE(handler.waitForShown("More."));
    EXPECT_EQ(server.received().count("connect guest"), 1);
}

TEST_F(SessionTest, EchoesCommandsAsTheWorldsFlagsSay)
{
    struct Case {
        WorldFlags flags;
        std::vector<Printed> echo;
    };
    const Case cases[] = {
        {WorldFlags{}, {}},
        {WorldFlags{WorldFlags::echoCmds}, {{"look\n"}}},
        {WorldFlags{WorldFlags::echoCR}, {{"\n"}}},
        {WorldFlags{WorldFlags::echoCmds, WorldFlags::echoCR}, {{"look\n"}}},
    };
    for (const Case& testCase : cases) {
        auto world = worldAt(server.port());
        world->setFlags(testCase.flags);
        auto session = connectedSession(world);
        handler.printed.clear();
        session->sendCommand(QStringLiteral("look"));
        ASSERT_TRUE(server.waitForReceived("look\n"));
        QTest::qWait(20);
        EXPECT_EQ(handler.printed, testCase.echo) << testCase.flags.rawValue();
        EXPECT_EQ(server.received(), "look\n");
    }
}

TEST_F(SessionTest, DumpRequestsAreNotSent)
{
    auto world = worldAt(server.port());
    world->setLogonCmd(QStringLiteral("##dump"));
    world->setFlags(WorldFlags{WorldFlags::echoCmds});
    auto session = connectedSession(world);

    server.send("Hello\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return handler.dumps == 1; }, patienceMs));
    session->sendCommand(QStringLiteral("##dump"));
    EXPECT_EQ(handler.dumps, 2);
    session->sendCommand(QStringLiteral("  spaced  "));
    ASSERT_TRUE(server.waitForReceived("\n"));
    EXPECT_EQ(server.received(), "  spaced  \n");
    ASSERT_TRUE(handler.waitForShown("  spaced  \n"));
    EXPECT_FALSE(handler.shownText().contains("##dump"));
}

TEST_F(SessionTest, RawTextIsSentExactlyAsItIs)
{
    auto world = worldAt(server.port());
    world->setFlags(WorldFlags{WorldFlags::echoCmds});
    auto session = connectedSession(world);

    session->sendRaw(QStringLiteral("\r"));
    session->sendRaw(QStringLiteral("kill\r"));
    ASSERT_TRUE(server.waitForReceived("kill\r"));
    EXPECT_EQ(server.received(), "\rkill\r");
    QTest::qWait(20);
    EXPECT_TRUE(handler.printed.empty());
}

TEST_F(SessionTest, InputTriggersSwallowTheCommandAndSendTheirReply)
{
    useUniversalTriggers(
        {makeTrigger(QStringLiteral("north"), replying(QStringLiteral("go n"), TrigType::input))});
    auto world = worldAt(server.port());
    world->setFlags(WorldFlags{WorldFlags::echoCmds});
    auto session = connectedSession(world);

    session->sendTypedCommand(QStringLiteral("north"));
    session->sendTypedCommand(QStringLiteral("south"));
    ASSERT_TRUE(server.waitForReceived("south\n"));
    EXPECT_EQ(server.received(), "go n\nsouth\n");
    ASSERT_TRUE(handler.waitForShown("south\n"));
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"go n\n"}, Printed{"south\n"}));
}

TEST_F(SessionTest, OutputTriggersActOnEachLineAndTheirEffectsFollowIt)
{
    Trigger::Fields cue = replying(QStringLiteral("flee"));
    cue.audioType = TrigAudioType::speakEvent;
    Trigger::Fields gag;
    gag.appearance = TrigAppearance::gag;
    gag.matching = TrigMatching::wholeLine;
    useUniversalTriggers({makeTrigger(QStringLiteral("troll"), cue)});
    auto world = worldAt(server.port());
    world->setFlags(WorldFlags{WorldFlags::echoCmds});
    auto session = connectedSession(world);
    session->setWorldTriggers(TriggerSnapshot::compile({makeTrigger(QStringLiteral("spam"), gag)}));

    server.send("spam one\r\nA troll arrives.\r\nspam two\r\nThe end\r\n");
    ASSERT_TRUE(server.waitForReceived("flee\n"));
    ASSERT_TRUE(handler.waitForShown("The end"));
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"A troll arrives.\r\n"}, Printed{"flee\n"},
                                             Printed{"The end\r\n"}));
    ASSERT_EQ(handler.cues.size(), 1u);
    EXPECT_EQ(handler.cues.front().name, "troll");
}

TEST_F(SessionTest, TriggersEditedWhileConnectedApplyToTheNextLines)
{
    auto world = worldAt(server.port());
    auto session = connectedSession(world);
    server.send("a goblin\n");
    ASSERT_TRUE(handler.waitForShown("goblin"));

    session->setUniversalTriggers(TriggerSnapshot::compile(
        {makeTrigger(QStringLiteral("goblin"), replying(QStringLiteral("kill")))}));
    server.send("another goblin\n");
    ASSERT_TRUE(server.waitForReceived("kill\n"));

    session->setUniversalTriggers(TriggerSnapshot::compile(
        {makeTrigger(QStringLiteral("goblin"), replying(QStringLiteral("hide")))}));
    server.send("a third goblin\n");
    ASSERT_TRUE(server.waitForReceived("hide\n"));
}

TEST_F(SessionTest, CutsLinesAtEveryLineEndAndKeepsEach)
{
    auto session = connectedSession(worldAt(server.port()));
    server.send("a\r\nb\nc\rd\n\re");
    ASSERT_TRUE(handler.waitForShown("e"));
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"a\r\n"}, Printed{"b\n"}, Printed{"c\r"},
                                             Printed{"d\n"}, Printed{"\r"}, Printed{"e"}));
}

// Each case arrives in separate reads; what is shown must be as if it came in one.
TEST_F(SessionTest, SequencesSplitBetweenReadsArriveWhole)
{
    struct Case {
        const char* name;
        std::vector<QByteArray> reads;
        QString shown;
        QByteArray answered;
    };
    const Case cases[] = {
        {"IAC DO", {"ab\xff", "\xfd\x18", "cd\n"}, "abcd\n", willTerminalType},
        {"subnegotiation", {"x\xff\xfa\x18", "\x01\xff", "\xf0y\n"}, "xy\n", terminalTypeAnsi},
        {"two-byte character", {"caf\xc3", "\xa9\n"}, QString::fromUtf8("café\n"), {}},
        {"four-byte character", {"\xf0\x9f", "\x90", "\x89!\n"}, QString::fromUtf8("🐉!\n"), {}},
        {"CR LF", {"one\r", "\ntwo\n"}, "one\r\ntwo\n", {}},
        {"escape", {"red: \x1b", "[31mRED\x1b[0m\r\n"}, "red: \x1b[31mRED\x1b[0m\r\n", {}},
        {"control sequence", {"\x1b[1", ";3", "4mblue\x1b[0m\n"}, "\x1b[1;34mblue\x1b[0m\n", {}},
    };
    for (const Case& testCase : cases) {
        handler.printed.clear();
        auto session = connectedSession(worldAt(server.port()));
        for (const QByteArray& read : testCase.reads) {
            server.send(read);
            QTest::qWait(30);
        }
        EXPECT_TRUE(handler.waitForShown(testCase.shown.right(2))) << testCase.name;
        EXPECT_EQ(handler.shownText(), testCase.shown) << testCase.name;
        if (!testCase.answered.isEmpty()) {
            EXPECT_TRUE(server.waitForReceived(testCase.answered)) << testCase.name;
        }
    }
}

// Fault: a failed connection did not say why. The session's error is followed by the reason,
// which the session keeps for its owner until it connects again.
TEST_F(SessionTest, ConnectionFailuresShowTheErrorWithItsReasonAndClose)
{
    struct Case {
        const char* name;
        QString host;
        quint32 port;
        QString reason;
    };
    const quint16 unusedPort = ScriptedServer::refusingPort();
    const Case cases[] = {
        {"refused", QStringLiteral("127.0.0.1"), unusedPort,
         QStringLiteral("connection refused by 127.0.0.1:%1").arg(unusedPort)},
        {"invalid host name", QStringLiteral("no..such..host"), 4000,
         QStringLiteral("host not found: no..such..host")},
        // Never looked up: names under .invalid do not exist anywhere.
        {"reserved invalid name", QStringLiteral("no-such-host.invalid"), 4000,
         QStringLiteral("host not found: no-such-host.invalid")},
    };
    for (const Case& testCase : cases) {
        handler.statuses.clear();
        handler.printed.clear();
        Session session(worldAt(testCase.port, testCase.host), handler);
        session.connectAndRun();
        ASSERT_TRUE(handler.waitForStatus(Status::DisconnectComplete)) << testCase.name;
        EXPECT_THAT(handler.statuses,
                    ElementsAre(Status::BindStart, Status::Binding, Status::BindComplete,
                                Status::Disconnecting, Status::DisconnectComplete))
            << testCase.name;
        EXPECT_THAT(handler.printed, ElementsAre(Printed{"[QUORLAN] stream error occurred", true},
                                                 Printed{"[QUORLAN] " + testCase.reason, true}))
            << testCase.name;
        EXPECT_EQ(session.disconnectReason(), testCase.reason) << testCase.name;
    }
}

// The reason belongs to the connection that failed: a new one starts without it, and a close
// asked for by the user gives none.
TEST_F(SessionTest, AReasonIsForgottenWhenConnectingAgain)
{
    Session session(worldAt(4000, QStringLiteral("no-such-host.invalid")), handler);
    session.connectAndRun();
    ASSERT_TRUE(handler.waitForStatus(Status::DisconnectComplete));
    ASSERT_FALSE(session.disconnectReason().isEmpty());

    session.setWorld(worldAt(server.port()));
    session.connectAndRun();
    EXPECT_TRUE(session.disconnectReason().isEmpty());
    ASSERT_TRUE(server.waitForConnections(1));
    session.close();
    EXPECT_TRUE(session.disconnectReason().isEmpty());
}

// Fault: a world without a host (or port) stayed "connecting" for ever. No connection is tried;
// the session says why and ends disconnected.
TEST_F(SessionTest, AWorldWithoutHostOrPortEndsDisconnectedAndSaysWhy)
{
    struct Case {
        QString host;
        quint32 port;
        QString reason;
    };
    const Case cases[] = {
        {QString(), 4000u, QStringLiteral("no host: this world has no server address")},
        {QStringLiteral("  "), 4000u, QStringLiteral("no host: this world has no server address")},
        {QStringLiteral("x"), 0u, QStringLiteral("no port: this world has no server port")},
        {QStringLiteral("x"), 70000u,
         QStringLiteral("port out of range: 70000 is not between 1 and 65535")},
    };
    for (const Case& testCase : cases) {
        handler.statuses.clear();
        handler.printed.clear();
        Session session(worldAt(testCase.port, testCase.host), handler);
        session.connectAndRun();
        EXPECT_THAT(handler.statuses,
                    ElementsAre(Status::BindStart, Status::Binding, Status::Disconnecting,
                                Status::DisconnectComplete))
            << testCase.reason.toStdString();
        EXPECT_THAT(handler.printed, ElementsAre(Printed{"[QUORLAN] Failed Getting Streams", true},
                                                 Printed{"[QUORLAN] " + testCase.reason, true}));
        EXPECT_EQ(session.disconnectReason(), testCase.reason);
    }
}

TEST_F(SessionTest, TheServerClosingMidLineShowsTheRestAndCloses)
{
    auto world = worldAt(server.port());
    auto session = connectedSession(world);
    server.send("Goodbye, trav");
    server.send("eller");
    server.closeClient();
    ASSERT_TRUE(handler.waitForStatus(Status::DisconnectComplete));
    // An orderly end is no error: nothing more is shown, but the owner learns how it ended.
    EXPECT_EQ(handler.shownText(), "Goodbye, traveller");
    EXPECT_THAT(handler.statuses, ElementsAre(Status::BindStart, Status::Binding,
                                              Status::BindComplete, Status::ConnectComplete,
                                              Status::Disconnecting, Status::DisconnectComplete));
    EXPECT_EQ(session->disconnectReason(), "closed by the server");
}

TEST_F(SessionTest, ClosingTwiceReportsTwice)
{
    auto session = connectedSession(worldAt(server.port()));
    handler.statuses.clear();

    session->close();
    session->close();
    EXPECT_THAT(handler.statuses, ElementsAre(Status::Disconnecting, Status::DisconnectComplete,
                                              Status::Disconnecting, Status::DisconnectComplete));
    EXPECT_TRUE(server.waitForClientGone());
}

TEST_F(SessionTest, ManyConnectAndCloseCyclesEachSendTheLogonCommand)
{
    auto world = worldAt(server.port());
    world->setLogonCmd(QStringLiteral("hello"));
    Session session(world, handler);
    constexpr int cycles = 25;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        session.connectAndRun();
        ASSERT_TRUE(server.waitForConnections(cycle));
        server.send("Hi\n");
        ASSERT_TRUE(server.waitForReceived("hello\n")) << cycle;
        ASSERT_TRUE(handler.waitForStatus(Status::ConnectComplete));
        session.close();
    }
    EXPECT_EQ(std::count(handler.statuses.begin(), handler.statuses.end(), Status::BindStart),
              cycles);
    // Left connected: the session goes away with the connection open.
    session.connectAndRun();
    ASSERT_TRUE(server.waitForConnections(cycles + 1));
}

TEST_F(SessionTest, AFloodArrivesWholeAndInOrder)
{
    auto session = connectedSession(worldAt(server.port()));
    constexpr int lines = 5000;
    QByteArray flood;
    for (int line = 0; line < lines; ++line)
        flood += "\x1b[31mA goblin hits you (" + QByteArray::number(line) + ").\x1b[0m\r\n";
    server.send(flood);
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("(%1)").arg(lines - 1)));
    EXPECT_EQ(handler.shownText(), QString::fromLatin1(flood));
    // A line cut between two reads still comes whole.
    ASSERT_EQ(handler.printed.size(), std::size_t{lines});
    for (const Printed& piece : handler.printed)
        ASSERT_TRUE(piece.text.endsWith(u"\r\n")) << piece.text.toStdString();
}

// Fault: a CR LF split between reads lost its LF. The log and the plain text get every byte of
// the line end, the output one line break, and the triggers one line.
TEST_F(SessionTest, ACRLFSplitBetweenReadsIsOneLineEnd)
{
    Trigger::Fields emptyLine = replying(QStringLiteral("empty"));
    emptyLine.specifier = TrigSpecifier::useRegex;
    Trigger::Fields one = replying(QStringLiteral("seen"));
    useUniversalTriggers({makeTrigger(QStringLiteral("^\\s*$"), emptyLine),
                          makeTrigger(QStringLiteral("one"), one)});
    auto session = connectedSession(worldAt(server.port()));

    // Within the wait for the rest of a line: one line.
    server.send("one\r");
    QTest::qWait(20);
    server.send("\nthree\r\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("three")));
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"one\r\n"}, Printed{"three\r\n"}));

    // After it: the line is shown at its CR, and the LF comes as the rest of its line end.
    handler.printed.clear();
    server.send("one\r");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("one\r")));
    QTest::qWait(200);
    server.send("\ntwo\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("two")));
    EXPECT_THAT(handler.printed,
                ElementsAre(Printed{"one\r"}, Printed{"\n", false, true}, Printed{"two\n"}));
    ASSERT_TRUE(server.waitForReceived("seen\nseen\n"));
    QTest::qWait(50);
    EXPECT_EQ(server.received(), "seen\nseen\n");
}

// A gagged line takes the late LF of its CR LF with it.
TEST_F(SessionTest, TheLateLineEndOfAGaggedLineIsGaggedWithIt)
{
    Trigger::Fields gag;
    gag.appearance = TrigAppearance::gag;
    gag.matching = TrigMatching::wholeLine;
    auto world = worldAt(server.port());
    world->triggerMan().objects.push_back(makeTrigger(QStringLiteral("spam"), gag));
    auto session = connectedSession(world);

    server.send("spam\r");
    QTest::qWait(250);
    server.send("\nham\r\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("ham")));
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"ham\r\n"}));
}

// Fault: a line that arrived in two reads was matched in two pieces.
TEST_F(SessionTest, ALineInTwoReadsIsMatchedWhole)
{
    Trigger::Fields gag;
    gag.appearance = TrigAppearance::gag;
    gag.matching = TrigMatching::wholeLine;
    auto world = worldAt(server.port());
    world->triggerMan().objects.push_back(makeTrigger(QStringLiteral("the secret line"), gag));
    auto session = connectedSession(world);

    server.send("the secret ");
    QTest::qWait(10);
    server.send("line\r\nvisible\r\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("visible")));
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"visible\r\n"}));
}

// A line that stays unfinished (a prompt) is shown when the wait runs out, and no later.
TEST_F(SessionTest, APromptIsShownWhenTheWaitRunsOut)
{
    auto world = worldAt(server.port());
    world->setLogonCmd(QStringLiteral("guest"));
    auto session = connectedSession(world);

    QElapsedTimer waited;
    waited.start();
    server.send("By what name are you known? ");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("known? ")));
    EXPECT_LT(waited.elapsed(), 2000);
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"By what name are you known? "}));
    // The log-on command answers the prompt once it has been shown.
    ASSERT_TRUE(server.waitForReceived("guest\n"));

    // The rest of its line, later, continues the output line on its own.
    server.send("(guest)\r\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("(guest)")));
    EXPECT_THAT(handler.printed,
                ElementsAre(Printed{"By what name are you known? "}, Printed{"(guest)\r\n"}));
}

// IAC GA and IAC EOR end a prompt at once: what follows them is a line of its own.
TEST_F(SessionTest, GoAheadAndEndOfRecordShowThePromptAtOnce)
{
    auto session = connectedSession(worldAt(server.port()));
    server.send("Name: \xff\xf9"
                "Bob\r\n"
                "hp> \xff\xef"
                "ok\r\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("ok")));
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"Name: "}, Printed{"Bob\r\n"}, Printed{"hp> "},
                                             Printed{"ok\r\n"}));
}

// An escape sequence cut off by a prompt's wait waits for its rest; one that runs on past a few
// kilobytes is dropped whole.
TEST_F(SessionTest, EscapeSequencesSplitBetweenReadsAreNeverShownAsText)
{
    auto session = connectedSession(worldAt(server.port()));
    server.send("hp> \x1b[3");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("hp> ")));
    QTest::qWait(150);
    server.send("1mok\x1b[0m\r\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("ok")));
    EXPECT_THAT(handler.printed, ElementsAre(Printed{"hp> "}, Printed{"\x1b[31mok\x1b[0m\r\n"}));

    handler.printed.clear();
    server.send("A\x1b[" + QByteArray(3000, '1'));
    QTest::qWait(10);
    server.send(QByteArray(3000, '2'));
    QTest::qWait(10);
    server.send(";3mB\r\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("B")));
    EXPECT_EQ(handler.shownText(), "AB\r\n");
}

// Fault: a connection that ended inside a UTF-8 character dropped the cut bytes. They are ill
// formed, and shown as U+FFFD like any other; a character cut between reads still arrives whole.
TEST_F(SessionTest, ACharacterCutOffByTheEndIsShownAsAReplacementCharacter)
{
    struct Case {
        const char* name;
        std::vector<QByteArray> reads;
        QString shown;
    };
    const Case cases[] = {
        {"two-byte character",
         {"caf\xc3\xa9 cr\xc3", "\xa8me br\xc3"},
         QString::fromUtf8("café crème br\uFFFD")},
        {"four-byte character cut twice", {"end\xf0\x9f", "\x90"}, QString::fromUtf8("end\uFFFD")},
        {"whole character last", {"end\xc3\xa9"}, QString::fromUtf8("endé")},
    };
    for (const Case& testCase : cases) {
        handler.printed.clear();
        handler.statuses.clear();
        auto session = connectedSession(worldAt(server.port()));
        for (const QByteArray& read : testCase.reads) {
            server.send(read);
            QTest::qWait(20);
        }
        server.closeClient();
        ASSERT_TRUE(handler.waitForStatus(Status::DisconnectComplete)) << testCase.name;
        EXPECT_EQ(handler.shownText(), testCase.shown) << testCase.name;
    }
}

// Fault: a reset was taken for an orderly end. What came before it is shown first.
TEST_F(SessionTest, AResetIsAStreamError)
{
    auto session = connectedSession(worldAt(server.port()));
    server.send("hello\r\nprompt> ");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("hello")));
    server.resetClient();
    ASSERT_TRUE(handler.waitForStatus(Status::DisconnectComplete));
    EXPECT_THAT(handler.printed,
                ElementsAre(Printed{"hello\r\n"}, Printed{"prompt> "},
                            Printed{"[QUORLAN] stream error occurred", true},
                            Printed{"[QUORLAN] connection reset by the server", true}));
    EXPECT_EQ(session->disconnectReason(), "connection reset by the server");
    EXPECT_THAT(handler.statuses, ElementsAre(Status::BindStart, Status::Binding,
                                              Status::BindComplete, Status::ConnectComplete,
                                              Status::Disconnecting, Status::DisconnectComplete));
}

// Fault: a server that floods negotiation and never reads made the client's memory grow without
// bound. The client stops reading while more than a mebibyte waits for the server.
TEST_F(SessionTest, AServerThatNeverReadsIsNoLongerRead)
{
    auto session = connectedSession(worldAt(server.port()));
    server.send("Hi\r\n");
    ASSERT_TRUE(handler.waitForShown(QStringLiteral("Hi")));
    server.stopReading();
    // Each DO TERMINAL-TYPE is answered with a WILL; 48 MB of them.
    QByteArray flood;
    for (int i = 0; i < 16 * 1024 * 1024; ++i)
        flood += doTerminalType;
    server.queue(flood);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->sendBacklogIsFull(); }, patienceMs));

    // From then on the client takes no more than what was on its way.
    const qint64 left = server.bytesToWrite();
    QTest::qWait(1000);
    EXPECT_LE(left - server.bytesToWrite(), 1024 * 1024) << "the client read on";
    EXPECT_GT(left, flood.size() / 2);
    EXPECT_TRUE(session->sendBacklogIsFull());
}

// Fault: a close waited for all the text queued for the triggers. It takes effect between lines
// and between triggers.
TEST_F(SessionTest, ACloseDoesNotWaitForBusyTriggers)
{
    Trigger::Fields catastrophic;
    catastrophic.specifier = TrigSpecifier::useRegex;
    auto world = worldAt(server.port());
    for (int i = 0; i < 20; ++i)
        world->triggerMan().objects.push_back(makeTrigger(QStringLiteral("(a+)+$"), catastrophic));
    auto session = connectedSession(world);
    QByteArray lines;
    for (int i = 0; i < 20; ++i)
        lines += QByteArray(40, 'a') + "b\r\n";

    server.send(lines);
    QTest::qWait(300);
    QElapsedTimer closing;
    closing.start();
    session->close();
    ASSERT_TRUE(server.waitForClientGone());
    EXPECT_LT(closing.elapsed(), 2000);

    // Nor does the end of the session.
    session->connectAndRun();
    ASSERT_TRUE(server.waitForConnections(2));
    server.send(lines);
    QTest::qWait(300);
    closing.restart();
    session.reset();
    EXPECT_LT(closing.elapsed(), 2000);
}

} // namespace
