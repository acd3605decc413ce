/*
 * Tests OpenWorld, which ties a Document and its file to a live session. It covers the title,
 * read-only mode and save and revert rules it reports, undoable world changes, its response when
 * the document is read from data, the world menu's state through a connection, and close requests.
 * Helpers build a document whose world points at a local port, and tests that connect use a
 * ScriptedServer on that port and poll the reported state until the awaited connection status
 * arrives. Output goes to a sink that drops it, and save prompts are answered from a preset
 * choice, with each question counted.
 */
#include "worldDocument/OpenWorld.h"
#include "QtTestApplication.h"
#include "ScriptedServer.h"
#include "model/Trigger.h"
#include "model/World.h"
#include "output/OutputSink.h"
#include "state/AppContext.h"
#include "state/ReactionsAction.h"
#include "worldDocument/Document.h"
#include "worldDocument/DocumentController.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int patienceMs = ScriptedServer::patienceMs;

// Drops all session output so tests only observe the reported state.
class SilentSink : public OutputSink {
public:
    void runScript(const QString&) override {}
    void appendFragment(const QString&) override {}
    void dumpDocument(const QString&) override {}
};

// Answers askToSaveChanges with the preset choice and counts each time it is asked; every other
// prompt does nothing or gives a fixed answer.
class AnsweringPrompts : public DocumentPrompts {
public:
    QString savePath(const QString&) override { return {}; }
    SaveChoice askToSaveChanges(const QString&) override
    {
        ++asked;
        return choice;
    }
    bool confirmRevert(const QString&) override { return true; }
    void showOpenError(const QString&, const QString&) override {}
    void showSaveError(const QString&, const QString&) override {}

    SaveChoice choice = SaveChoice::cancel;
    int asked = 0;
};

std::shared_ptr<Document> documentFor(quint16 port, int version = Document::currentVersion)
{
    auto world = std::make_shared<World>();
    world->setHost(u"127.0.0.1"_s);
    world->setPort(port);
    auto document = std::make_shared<Document>();
    document->setWorld(world);
    document->setVersion(version);
    document->store();
    return document;
}

// Polls the reported status until it matches or patienceMs runs out, returning false on timeout.
bool waitForStatus(const OpenWorld& world, ConnectionStatus status)
{
    return QTest::qWaitFor([&] { return world.state().status == status; }, patienceMs);
}

TEST(OpenWorldTest, TheTitleIsTheNameUpToItsFirstDotMarkedWhenReadOnly)
{
    qtTestApplication();
    struct Case {
        const char* path;
        const char* untitledName;
        int version;
        const char* title;
    };
    // The title is the file name cut at its first dot, so Castle.v2.world gives Castle; version 1
    // adds the read-only mark and makes the world uneditable, and an empty path opens an untitled
    // file under the given name.
    for (const Case& c : {
             Case{"/worlds/Castle.world", "", 2, "Castle"},
             Case{"/worlds/Castle.world", "", 1, "Castle [READ ONLY]"},
             Case{"/worlds/Castle.v2.world", "", 2, "Castle"},
             Case{"/worlds/Castle", "", 2, "Castle"},
             Case{"", "Untitled 2", 2, "Untitled 2"},
         }) {
        auto document = documentFor(1, c.version);
        OpenWorld world(document, *c.path
                                      ? DocumentFile::at(QString::fromUtf8(c.path))
                                      : DocumentFile::untitled(QString::fromUtf8(c.untitledName)));
        EXPECT_EQ(world.state().title, QString::fromUtf8(c.title)) << c.path;
        EXPECT_EQ(world.state().readOnly, c.version == 1) << c.path;
        EXPECT_EQ(document->world()->editable(), c.version != 1) << c.path;
    }
}

TEST(OpenWorldTest, WhatCanBeSavedAndReverted)
{
    qtTestApplication();
    struct Case {
        const char* what;
        DocumentFile file;
        int version;
        bool edited;
        bool modified;
        bool canSave;
        bool canRevert;
        bool savesInPlace;
    };
    const DocumentFile saved = DocumentFile::at(u"/worlds/Castle.world"_s);
    DocumentFile legacy = DocumentFile::at(u"/worlds/Castle.txt"_s);
    legacy.legacy = true;
    DocumentFile copy = DocumentFile::untitled(u"Castle copy"_s);
    copy.unsavedCopy = true;
    const DocumentFile untitled = DocumentFile::untitled(u"Untitled"_s);
    // An edit makes the document modified, which allows saving and reverting; untitled and legacy
    // files can be saved even untouched but not reverted, and only a saved file of the current
    // version saves in place. An unsaved copy counts as modified without any edit.
    for (const Case& c : {
             Case{"saved, untouched", saved, 2, false, false, false, false, true},
             Case{"saved, edited", saved, 2, true, true, true, true, true},
             Case{"untitled", untitled, 2, false, false, true, false, false},
             Case{"legacy", legacy, 2, false, false, true, false, false},
             Case{"read-only, edited", saved, 1, true, true, true, true, false},
             Case{"unsaved copy", copy, 2, false, true, true, false, false},
         }) {
        auto document = documentFor(1, c.version);
        OpenWorld world(document, c.file);
        if (c.edited)
            document->store().dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, {}});
        const OpenWorldState state = world.state();
        EXPECT_EQ(state.modified, c.modified) << c.what;
        EXPECT_EQ(state.canSave, c.canSave) << c.what;
        EXPECT_EQ(state.canRevert, c.canRevert) << c.what;
        EXPECT_EQ(world.savesInPlace(), c.savesInPlace) << c.what;
    }
}

TEST(OpenWorldTest, ChangingTheWorldIsOneUndoableStepThatKeepsTheLists)
{
    qtTestApplication();
    auto document = documentFor(4000);
    auto trigger = std::make_shared<Trigger>();
    // The trigger list is set before the change so the test can check that it survives it.
    document->store().dispatch(SetTriggersAction{{trigger}});
    OpenWorld world(document, DocumentFile::at(u"/worlds/Castle.world"_s));
    SilentSink sink;
    world.startSession(sink);
    QSignalSpy applied(&world, &OpenWorld::worldApplied);
    const std::shared_ptr<World> original = document->world();

    std::shared_ptr<World> edited = original->copy();
    edited->setPort(4001);
    // The edited world drops its triggers, yet the document must keep the current list: changing
    // the world replaces its settings, not its lists.
    edited->triggerMan().objects.clear();
    world.changeWorld(edited);

    EXPECT_EQ(document->world(), edited);
    EXPECT_EQ(document->world()->triggerMan().objects,
              std::vector<std::shared_ptr<Trigger>>{trigger});
    // The reported address follows the new port at once.
    EXPECT_EQ(world.state().address, u"127.0.0.1:4001"_s);
    EXPECT_EQ(document->undoManager().undoActionName(), u"Change World Settings"_s);
    EXPECT_EQ(applied.count(), 1);

    // The same world again, or none, is no change and records nothing.
    endEventLoopTurn();
    world.changeWorld(edited);
    world.changeWorld(nullptr);
    EXPECT_EQ(applied.count(), 1);

    // Undo and redo each swap the world back and emit worldApplied again, so the windows follow
    // them too.
    document->undoManager().undo();
    EXPECT_EQ(document->world(), original);
    EXPECT_EQ(world.state().address, u"127.0.0.1:4000"_s);
    EXPECT_EQ(applied.count(), 2);
    document->undoManager().redo();
    EXPECT_EQ(document->world(), edited);
    EXPECT_EQ(applied.count(), 3);
}

TEST(OpenWorldTest, AReadReplacesTheWorldAndTheWindowsFollow)
{
    qtTestApplication();
    auto document = documentFor(1);
    OpenWorld world(document, DocumentFile::at(u"/worlds/Castle.world"_s));
    QSignalSpy applied(&world, &OpenWorld::worldApplied);
    // Reading version 1 data replaces the world, emits worldApplied once, takes the address from
    // the URL's host and port, and makes the document read-only.
    ASSERT_TRUE(document->readFromData(R"(<DOCUMENT TYPE="Quorlan World" VERSION="1">
        <WORLD NAME="Old" URL="telnet://old.example:23"/></DOCUMENT>)"));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(world.state().address, u"old.example:23"_s);
    EXPECT_TRUE(world.state().readOnly);
    EXPECT_FALSE(document->world()->editable());
}

TEST(OpenWorldTest, WhatTheWorldMenuCanDoFollowsTheConnection)
{
    ScriptedServer server;
    auto document = documentFor(server.port());
    OpenWorld world(document);
    // Connecting needs a session, so before startSession the menu offers no connect.
    EXPECT_FALSE(world.state().canConnect) << "no session yet";
    SilentSink sink;
    world.startSession(sink);

    struct Expected {
        bool canConnect;
        bool canDisconnect;
        OpenWorldState::Pane pane;
    };
    const auto expect = [&](const Expected& e, const char* when) {
        const OpenWorldState state = world.state();
        EXPECT_EQ(state.canConnect, e.canConnect) << when;
        EXPECT_EQ(state.canDisconnect, e.canDisconnect) << when;
        EXPECT_EQ(state.pane, e.pane) << when;
    };
    expect({true, false, OpenWorldState::Pane::input}, "before connecting");
    world.connectAndRun();
    ASSERT_TRUE(server.waitForConnections(1));
    // Once the server has accepted, the state shows the connecting pane and offers only
    // disconnecting.
    expect({false, true, OpenWorldState::Pane::connecting}, "connecting");
    // The server sends a line before the test waits for ConnectComplete.
    server.send("Hello\r\n");
    ASSERT_TRUE(waitForStatus(world, ConnectionStatus::ConnectComplete));
    expect({false, true, OpenWorldState::Pane::input}, "connected");
    world.disconnect();
    ASSERT_TRUE(waitForStatus(world, ConnectionStatus::DisconnectComplete));
    // After disconnecting, connecting is offered again and the pane shows the disconnected view.
    expect({true, false, OpenWorldState::Pane::disconnected}, "disconnected");
}

TEST(OpenWorldTest, AFailedConnectionSaysWhyInTheState)
{
    // The attempt on a refusing port ends in DisconnectComplete, with a reason that names the host
    // and port.
    const quint16 refusingPort = ScriptedServer::refusingPort();
    OpenWorld world(documentFor(refusingPort));
    SilentSink sink;
    world.startSession(sink);
    world.connectAndRun();
    ASSERT_TRUE(waitForStatus(world, ConnectionStatus::DisconnectComplete));
    const OpenWorldState state = world.state();
    EXPECT_EQ(state.pane, OpenWorldState::Pane::disconnected);
    EXPECT_EQ(state.disconnectReason,
              u"connection refused by 127.0.0.1:%1"_s.arg(QString::number(refusingPort)));
    EXPECT_TRUE(state.canConnect);
}

TEST(OpenWorldTest, CloseRequests)
{
    enum class Before { nothing, connect, connectAndCloseForGood, connectAndTerminate };
    using Answer = OpenWorld::CloseAnswer;
    using Choice = DocumentPrompts::SaveChoice;
    struct Case {
        const char* what;
        Before before;
        bool edited;
        Choice choice;
        Answer first;
        Answer second;
        int asked;
    };
    // Each case calls requestClose twice to see what a second request gives once the first has
    // been acted on. A live connection is first answered with disconnectInstead without asking;
    // closing for good or quitting allows the close even with unsaved edits; otherwise unsaved
    // edits ask on each request and the preset choice decides.
    for (const Case& c : {
             Case{"never connected", Before::nothing, false, Choice::cancel, Answer::allow,
                  Answer::allow, 0},
             Case{"connected: disconnect first", Before::connect, false, Choice::cancel,
                  Answer::disconnectInstead, Answer::allow, 0},
             Case{"closed for good", Before::connectAndCloseForGood, false, Choice::cancel,
                  Answer::allow, Answer::allow, 0},
             Case{"quitting", Before::connectAndTerminate, true, Choice::cancel, Answer::allow,
                  Answer::allow, 0},
             Case{"unsaved, cancelled", Before::nothing, true, Choice::cancel, Answer::keepOpen,
                  Answer::keepOpen, 2},
             Case{"unsaved, given up", Before::nothing, true, Choice::discard, Answer::allow,
                  Answer::allow, 2},
             Case{"connected and unsaved", Before::connect, true, Choice::cancel,
                  Answer::disconnectInstead, Answer::keepOpen, 1},
         }) {
        ScriptedServer server;
        QTemporaryDir preferences;
        // Each case gets its own server and a preferences folder that is removed when the
        // iteration ends.
        AppContext context(PreferencesFiles::inFolder(preferences.path()));
        AnsweringPrompts prompts;
        prompts.choice = c.choice;
        SilentSink sink;
        DocumentController controller(prompts, {}, {&context});
        // The world of a throwaway document is opened through the controller as a new untitled
        // document.
        Document* document = controller.openUntitled(documentFor(server.port())->world());
        OpenWorld& world = *controller.openWorld(document);
        world.startSession(sink);
        if (c.edited)
            document->store().dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, {}});
        if (c.before != Before::nothing) {
            world.connectAndRun();
            ASSERT_TRUE(server.waitForConnections(1)) << c.what;
            server.send("Hello\r\n");
            ASSERT_TRUE(waitForStatus(world, ConnectionStatus::ConnectComplete)) << c.what;
        }
        if (c.before == Before::connectAndCloseForGood) {
            QSignalSpy closeRequested(&world, &OpenWorld::closeRequested);
            // closeForGood emits closeRequested once, and afterwards requestClose allows the close
            // without asking.
            world.closeForGood();
            EXPECT_EQ(closeRequested.count(), 1) << c.what;
        }
        if (c.before == Before::connectAndTerminate)
            context.applicationWillTerminate();

        EXPECT_EQ(world.requestClose(), c.first) << c.what;
        // A disconnectInstead answer starts a disconnect, and the second request is made only
        // after it completes.
        if (c.first == Answer::disconnectInstead) {
            ASSERT_TRUE(waitForStatus(world, ConnectionStatus::DisconnectComplete)) << c.what;
        }
        EXPECT_EQ(world.requestClose(), c.second) << c.what;
        EXPECT_EQ(prompts.asked, c.asked) << c.what;
    }
}

} // namespace
