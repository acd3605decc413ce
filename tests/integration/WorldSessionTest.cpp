#include "worldDocument/WorldSession.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "ScriptedServer.h"
#include "TestFiles.h"
#include "TriggerFixtures.h"
#include "output/OutputPipeline.h"
#include "output/OutputSink.h"
#include "reactions/KeyPressMapping.h"
#include "reactions/speech/AudioCuePlayer.h"
#include "state/AppContext.h"
#include "worldDocument/Document.h"

#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using ::testing::ElementsAre;

namespace {

// Taken from ScriptedServer so every wait in these tests gives up after the same time as the
// server's own waits.
constexpr int patienceMs = ScriptedServer::patienceMs;

// Keeps each style script, HTML fragment and dump request the session sends to its output, so
// tests can compare them with what the server sent.
class RecordingSink : public OutputSink {
public:
    void runScript(const QString& script) override { scripts.push_back(script); }
    void appendFragment(const QString& html) override { fragments.push_back(html); }
    void dumpDocument(const QString&) override { ++dumps; }

    bool waitForFragments(std::size_t count) const
    {
        // Runs the Qt event loop until at least count fragments are in or patienceMs passes, and
        // returns which happened; callers use ASSERT so later fragment checks never read past the
        // end.
        return QTest::qWaitFor([&] { return fragments.size() >= count; }, patienceMs);
    }

    std::vector<QString> scripts;
    std::vector<QString> fragments;
    int dumps = 0;
};

// Keeps every status change and error message in the order the session reports them.
class RecordingListener : public WorldSession::Listener {
public:
    void statusChanged(ConnectionStatus status) override { statuses.push_back(status); }
    bool showsError(const QString& text) override
    {
        errors.push_back(text);
        // Answering false tells the session the owner did not show the error, so the session also
        // writes it into the output, as the no-port test expects.
        return false;
    }

    std::vector<ConnectionStatus> statuses;
    std::vector<QString> errors;
};

// One playAudioCue call, reduced to the cue's name and both mute flags; the defaulted equality
// lets ElementsAre compare whole calls.
struct PlayedCue {
    QString name;
    bool muteSound = false;
    bool muteSpeaking = false;

    friend bool operator==(const PlayedCue&, const PlayedCue&) = default;
};

class RecordingAudio : public AudioCuePlayer {
public:
    void playAudioCue(const AudioCue& cue, bool muteSound, bool muteSpeaking) override
    {
        played.push_back({cue.name, muteSound, muteSpeaking});
    }

    std::vector<PlayedCue> played;
};

// A macro on a bare key code (no modifiers, no character) whose value is sent as given; the tests
// end values with "\r" so the server's received bytes split plainly.
std::shared_ptr<Macro> macroOn(quint16 keyCode, const QString& value)
{
    auto macro = std::make_shared<Macro>();
    macro->setHotKey(HotKey(keyCode, 0, QString()));
    macro->setValue(value);
    return macro;
}

// Trigger fields with only the reply set and every other field left at its default.
Trigger::Fields replying(const QString& reply)
{
    Trigger::Fields fields;
    fields.reply = reply;
    return fields;
}

// Members are built in declaration order: the Qt application exists before any socket, the
// server's port is known before the constructor body reads it, and the temporary folder exists
// before the context puts its preferences files in it.
class WorldSessionTest : public ::testing::Test {
protected:
    WorldSessionTest()
    {
        auto world = std::make_shared<World>();
        world->setHost(QStringLiteral("127.0.0.1"));
        world->setPort(server.port());
        // With ANSI on, escape codes from the server become styled spans instead of text.
        world->setFlags(WorldFlags{WorldFlags::ansi});
        document.setWorld(world);
    }

    QString existingLogFile(const QByteArray& contents)
    {
        // Writes the log before the session opens it, so tests can check that new text is appended
        // after the old contents rather than replacing them.
        const QString path = folder.filePath(QStringLiteral("session.log"));
        EXPECT_TRUE(writeTestFile(path, contents));
        return path;
    }

    // Connected, past the first bytes, with the application around it.
    std::unique_ptr<WorldSession> connectedInApplication()
    {
        // Passing the context and the recording audio player gives this session universal
        // reactions, the open world list and cue playback.
        auto worldSession = std::make_unique<WorldSession>(document, sink, listener,
                                                           SessionServices{&context, &audio});
        worldSession->connectAndRun();
        // Counts from the current total, so it waits for this session's connection even when the
        // test has already connected before.
        EXPECT_TRUE(server.waitForConnections(server.connectionCount() + 1));
        return worldSession;
    }

    QCoreApplication& application = qtTestApplication();
    QTemporaryDir folder;
    ScriptedServer server;
    Document document;
    RecordingSink sink;
    RecordingListener listener;
    AppContext context{PreferencesFiles::inFolder(folder.path())};
    RecordingAudio audio;
};

TEST_F(WorldSessionTest, ChunksReachTheOutputAndTheLogAsTheWorldSays)
{
    const QString logPath = existingLogFile("earlier\n");
    document.world()->setLogfilePath(logPath);
    document.world()->setLoggingEnabled(true);
    WorldSession worldSession(document, sink, listener);
    // The style sheet is checked before connectAndRun, so it must arrive while the session is
    // being constructed.
    ASSERT_FALSE(sink.scripts.empty()); // the style sheet, installed at once

    worldSession.connectAndRun();
    ASSERT_TRUE(server.waitForConnections(1));
    server.send("Hello <you>\r\n\x1b[31mred\x1b[0m\n");
    ASSERT_TRUE(sink.waitForFragments(2));
    // "<you>" is escaped and each line ends in <br>; ESC[31m ... ESC[0m becomes a span with class
    // red and its codes are removed.
    EXPECT_THAT(sink.fragments,
                ElementsAre("Hello &lt;you&gt;<br>", "<span class='red '>red</span><br>"));
    // The log keeps the line ends as sent (CR LF, then bare LF) but not the escape codes, after
    // the "earlier" line.
    EXPECT_EQ(readTestFile(logPath), "earlier\nHello <you>\r\nred\n");

    worldSession.sendCommand(QStringLiteral("##dump"));
    // Checked without waiting: a "##" command is handled inside the session and asks the sink for
    // a dump at once.
    EXPECT_EQ(sink.dumps, 1);
}

// A CR LF whose LF comes after the line was shown: one line break in the document, both bytes
// in the log.
TEST_F(WorldSessionTest, ALateLineFeedEndsNoSecondLine)
{
    const QString logPath = existingLogFile("");
    document.world()->setLogfilePath(logPath);
    document.world()->setLoggingEnabled(true);
    WorldSession worldSession(document, sink, listener);
    worldSession.connectAndRun();
    ASSERT_TRUE(server.waitForConnections(1));

    server.send("one\r");
    ASSERT_TRUE(sink.waitForFragments(1));
    // The pause lets "one" be shown without its line break before the LF arrives in the next send.
    QTest::qWait(150);
    server.send("\ntwo\r\n");
    ASSERT_TRUE(sink.waitForFragments(2));
    QTest::qWait(50);
    EXPECT_THAT(sink.fragments, ElementsAre("one", "two<br>"));
    // Two fragments were appended, so the output's last append ID is 2.
    EXPECT_FALSE(worldSession.output().makeAppend());
    EXPECT_EQ(worldSession.output().lastAppendID(), 2);
    EXPECT_EQ(readTestFile(logPath), "one\r\ntwo\r\n");
}

TEST_F(WorldSessionTest, TriggersAddedThroughTheDocumentApplyAtOnce)
{
    WorldSession worldSession(document, sink, listener);
    worldSession.connectAndRun();
    ASSERT_TRUE(server.waitForConnections(1));

    Trigger::Fields fields;
    fields.reply = QStringLiteral("flee");
    // The trigger goes in at index 0 through the store alone; the short wait lets the change reach
    // the connection before the server sends the matching line.
    document.store().dispatch(InsertTriggerAction{
        triggerFixtures::makeTrigger(QStringLiteral("dragon"), fields), 0, QStringLiteral("")});
    QTest::qWait(20);
    server.send("A dragon lands.\n");
    EXPECT_TRUE(server.waitForReceived("flee\n"));
}

// A world without a port is not connected: the owner is told why, and the world is not left
// among the open worlds.
TEST_F(WorldSessionTest, TheSessionsErrorsAreShownInTheOutputUnlessTheOwnerShowsThem)
{
    // Port 0 means the world has no server port, so connectAndRun fails before any connection is
    // made.
    document.world()->setPort(0);
    WorldSession worldSession(document, sink, listener, SessionServices{&context, nullptr});
    worldSession.connectAndRun();
    // Errors and statuses are checked without waiting, so the whole failure is reported inside
    // connectAndRun.
    EXPECT_THAT(listener.errors, ElementsAre("[QUORLAN] Failed Getting Streams",
                                             "[QUORLAN] no port: this world has no server port"));
    // Each on a line of its own.
    EXPECT_THAT(sink.fragments,
                ElementsAre("[QUORLAN] Failed Getting Streams<br>",
                            "[QUORLAN] no port: this world has no server port<br>"));
    EXPECT_THAT(listener.statuses,
                ElementsAre(ConnectionStatus::BindStart, ConnectionStatus::Binding,
                            ConnectionStatus::Disconnecting, ConnectionStatus::DisconnectComplete));
    EXPECT_EQ(worldSession.disconnectReason(), "no port: this world has no server port");
    EXPECT_TRUE(context.worldMan().objects.empty());
}

// Fault: bytes of a character cut off by the end of the connection were dropped. The document
// and the log show U+FFFD for them.
TEST_F(WorldSessionTest, ACharacterCutOffByTheEndReachesTheOutputAndTheLogAsReplacement)
{
    const QString logPath = existingLogFile("");
    document.world()->setLogfilePath(logPath);
    document.world()->setLoggingEnabled(true);
    WorldSession worldSession(document, sink, listener);
    worldSession.connectAndRun();
    ASSERT_TRUE(server.waitForConnections(1));

    // "\xc3" opens a two-byte UTF-8 sequence that never gets its second byte, so closing the
    // connection leaves it unfinished.
    server.send("end\xc3");
    server.closeClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return worldSession.status() == ConnectionStatus::DisconnectComplete; }, patienceMs));
    EXPECT_THAT(sink.fragments, ElementsAre(QString::fromUtf8("end\uFFFD")));
    // U+FFFD written as UTF-8 is the three bytes EF BF BD.
    EXPECT_EQ(readTestFile(logPath), "end\xef\xbf\xbd");
    EXPECT_EQ(worldSession.disconnectReason(), "closed by the server");
}

TEST_F(WorldSessionTest, AUniversalMacroWinsOverTheWorldsOnTheSameKey)
{
    document.store().dispatch(SetMacrosAction{
        {macroOn(122, QStringLiteral("world z\r")), macroOn(120, QStringLiteral("world x\r"))}});
    const auto universal = macroOn(122, QStringLiteral("universal z\r"));
    context.universalReactionsStore().dispatch(SetMacrosAction{{universal}});
    auto worldSession = connectedInApplication();

    // Key 122 has both a world macro and a universal one; the universal value "universal z" is
    // sent.
    EXPECT_TRUE(worldSession->handleMacroKey(HotKey(122, 0, QString())));
    EXPECT_TRUE(worldSession->handleMacroKey(HotKey(120, 0, QString())));
    // Key 121 has no macro, so the key is reported as not handled.
    EXPECT_FALSE(worldSession->handleMacroKey(HotKey(121, 0, QString())));
    // Disabled, the universal macro lets the world's fire.
    universal->setEnabled(false);
    EXPECT_TRUE(worldSession->handleMacroKey(HotKey(122, 0, QString())));
    ASSERT_TRUE(server.waitForReceived("world z\r"));
    // The waited-for "world z\r" is sent last, so by then the received bytes hold all three macros
    // in order.
    EXPECT_EQ(server.received(), "universal z\rworld x\rworld z\r");
}

TEST_F(WorldSessionTest, MacrosReadFromAFileCompleteTheirCommands)
{
    // The file's values lose their line ends as they are read; the second key is known only by
    // its character.
    const QByteArray file =
        QStringLiteral("<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"2\">"
                       "<WORLD URL=\"telnet://127.0.0.1:%1\" NAME=\"Castle\"><VARIABLES>"
                       "<MACRO NAME=\"Look\" KEY=\"F1\"><VALUE>look\n</VALUE></MACRO>"
                       "<MACRO NAME=\"Two\" KEY=\"control-g\"><VALUE>n\nn</VALUE></MACRO>"
                       "</VARIABLES></WORLD></DOCUMENT>")
            .arg(server.port())
            .toUtf8();
    ASSERT_TRUE(document.readFromData(file));
    auto worldSession = connectedInApplication();

    // hotKeyFor builds the same hot key the file's "F1" name stands for, with no modifiers.
    EXPECT_TRUE(worldSession->handleMacroKey(KeyPressMapping::hotKeyFor(Qt::Key_F1, {})));
    EXPECT_TRUE(
        worldSession->handleMacroKey(KeyPressMapping::hotKeyFor(Qt::Key_G, Qt::ControlModifier)));
    // A typed command follows the macros and is completed with "\n" like them.
    worldSession->sendTypedCommand(QStringLiteral("who"));

    ASSERT_TRUE(server.waitForReceived("look\nn\nn\nwho\n")) << server.received().toStdString();
}

TEST_F(WorldSessionTest, TheWorldIsListedAmongOpenWorldsOnlyWhileConnected)
{
    auto other = std::make_shared<World>();
    context.worldMan().objects.push_back(other);
    auto worldSession = connectedInApplication();
    EXPECT_THAT(context.worldMan().objects, ElementsAre(other, document.world()));

    worldSession->close();
    // A second close changes nothing: the world is removed only once and the other world stays.
    worldSession->close();
    EXPECT_THAT(context.worldMan().objects, ElementsAre(other));

    worldSession->connectAndRun();
    ASSERT_TRUE(server.waitForConnections(2));
    server.closeClient();
    // A close from the server side also removes the world once the status reaches
    // DisconnectComplete.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return worldSession->status() == ConnectionStatus::DisconnectComplete; },
        patienceMs));
    EXPECT_THAT(context.worldMan().objects, ElementsAre(other));

    worldSession->connectAndRun();
    ASSERT_TRUE(server.waitForConnections(3));
    // Destroying the session while connected removes the world as well.
    worldSession.reset(); // gone while connected
    EXPECT_THAT(context.worldMan().objects, ElementsAre(other));
}

TEST_F(WorldSessionTest, UniversalAndWorldTriggersFollowTheirStoresAndTheirEdits)
{
    auto universal =
        triggerFixtures::makeTrigger(QStringLiteral("goblin"), replying(QStringLiteral("kill")));
    // The universal trigger is set in the context's store, not the document's.
    context.universalReactionsStore().dispatch(SetTriggersAction{{universal}});
    auto worldSession = connectedInApplication();
    server.send("a goblin\n");
    ASSERT_TRUE(server.waitForReceived("kill\n"));

    // An edit inside a trigger reaches the connection without a new list.
    universal->setReply(QStringLiteral("hide"));
    QTest::qWait(20);
    server.send("another goblin\n");
    ASSERT_TRUE(server.waitForReceived("hide\n"));

    // Replacing the world's list through its store is followed by the connection after the short
    // wait.
    document.store().dispatch(SetTriggersAction{
        {triggerFixtures::makeTrigger(QStringLiteral("troll"), replying(QStringLiteral("flee")))}});
    QTest::qWait(20);
    server.send("a troll\n");
    EXPECT_TRUE(server.waitForReceived("flee\n"));
}

TEST_F(WorldSessionTest, AudioCuesPlayAsTheMuteSwitchesSay)
{
    Trigger::Fields cue;
    // A speakEvent trigger plays a cue named after the trigger's match text, "troll".
    cue.audioType = TrigAudioType::speakEvent;
    document.store().dispatch(
        SetTriggersAction{{triggerFixtures::makeTrigger(QStringLiteral("troll"), cue)}});
    auto worldSession = connectedInApplication();
    server.send("a troll\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return audio.played.size() == 1; }, patienceMs));

    // Muting sound still plays the cue; the player receives muteSound set to true and decides what
    // to skip.
    context.setMuteSound(true);
    server.send("another troll\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return audio.played.size() == 2; }, patienceMs));
    EXPECT_THAT(audio.played,
                ElementsAre(PlayedCue{"troll", false, false}, PlayedCue{"troll", true, false}));
}

} // namespace
