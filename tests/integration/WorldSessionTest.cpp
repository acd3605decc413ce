#include "worldDocument/WorldSession.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "ScriptedServer.h"
#include "TestFiles.h"
#include "TriggerFixtures.h"
#include "output/OutputSink.h"
#include "worldDocument/Document.h"

#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using ::testing::ElementsAre;

namespace {

constexpr int patienceMs = ScriptedServer::patienceMs;

class RecordingSink : public OutputSink {
public:
    void runScript(const QString& script) override { scripts.push_back(script); }
    void appendFragment(const QString& html) override { fragments.push_back(html); }
    void dumpDocument(const QString&) override { ++dumps; }

    bool waitForFragments(std::size_t count) const
    {
        return QTest::qWaitFor([&] { return fragments.size() >= count; }, patienceMs);
    }

    std::vector<QString> scripts;
    std::vector<QString> fragments;
    int dumps = 0;
};

class RecordingListener : public WorldSession::Listener {
public:
    void statusChanged(ConnectionStatus status) override { statuses.push_back(status); }
    bool showsError(const QString& text) override
    {
        errors.push_back(text);
        return false;
    }

    std::vector<ConnectionStatus> statuses;
    std::vector<QString> errors;
};

class WorldSessionTest : public ::testing::Test {
protected:
    WorldSessionTest()
    {
        auto world = std::make_shared<World>();
        world->setHost(QStringLiteral("127.0.0.1"));
        world->setPort(server.port());
        world->setFlags(WorldFlags{WorldFlags::ansi});
        document.setWorld(world);
    }

    QString existingLogFile(const QByteArray& contents)
    {
        const QString path = folder.filePath(QStringLiteral("session.log"));
        EXPECT_TRUE(writeTestFile(path, contents));
        return path;
    }

    QCoreApplication& application = qtTestApplication();
    QTemporaryDir folder;
    ScriptedServer server;
    Document document;
    RecordingSink sink;
    RecordingListener listener;
};

TEST_F(WorldSessionTest, ChunksReachTheOutputAndTheLogAsTheWorldSays)
{
    const QString logPath = existingLogFile("earlier\n");
    document.world()->setLogfilePath(logPath);
    document.world()->setLoggingEnabled(true);
    WorldSession worldSession(document, sink, listener);
    ASSERT_FALSE(sink.scripts.empty()); // the style sheet, installed at once

    worldSession.session().connectAndRun();
    ASSERT_TRUE(server.waitForConnections(1));
    server.send("Hello <you>\r\n\x1b[31mred\x1b[0m\n");
    ASSERT_TRUE(sink.waitForFragments(2));
    EXPECT_THAT(sink.fragments,
                ElementsAre("Hello &lt;you&gt;<br>", "<span class='red '>red</span><br>"));
    EXPECT_EQ(readTestFile(logPath), "earlier\nHello <you>\r\nred\n");

    worldSession.session().sendCommand(QStringLiteral("##dump"));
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
    worldSession.session().connectAndRun();
    ASSERT_TRUE(server.waitForConnections(1));

    server.send("one\r");
    ASSERT_TRUE(sink.waitForFragments(1));
    QTest::qWait(150);
    server.send("\ntwo\r\n");
    ASSERT_TRUE(sink.waitForFragments(2));
    QTest::qWait(50);
    EXPECT_THAT(sink.fragments, ElementsAre("one", "two<br>"));
    EXPECT_FALSE(worldSession.output().makeAppend());
    EXPECT_EQ(worldSession.output().lastAppendID(), 2);
    EXPECT_EQ(readTestFile(logPath), "one\r\ntwo\r\n");
}

TEST_F(WorldSessionTest, TriggersAddedThroughTheDocumentApplyAtOnce)
{
    WorldSession worldSession(document, sink, listener);
    worldSession.session().connectAndRun();
    ASSERT_TRUE(server.waitForConnections(1));

    Trigger::Fields fields;
    fields.reply = QStringLiteral("flee");
    document.store().dispatch(InsertTriggerAction{
        triggerFixtures::makeTrigger(QStringLiteral("dragon"), fields), 0, QStringLiteral("")});
    QTest::qWait(20);
    server.send("A dragon lands.\n");
    EXPECT_TRUE(server.waitForReceived("flee\n"));
}

TEST_F(WorldSessionTest, TheSessionsErrorsAreShownInTheOutputUnlessTheOwnerShowsThem)
{
    document.world()->setPort(0);
    WorldSession worldSession(document, sink, listener);
    worldSession.session().connectAndRun();
    EXPECT_THAT(listener.errors, ElementsAre("[QUORLAN] Failed Getting Streams"));
    EXPECT_THAT(sink.fragments, ElementsAre("[QUORLAN] Failed Getting Streams"));
    EXPECT_THAT(listener.statuses,
                ElementsAre(ConnectionStatus::BindStart, ConnectionStatus::Binding));
}

} // namespace
