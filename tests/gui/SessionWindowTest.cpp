#include "QtPrinters.h"
#include "ScriptedServer.h"
#include "app/DesktopDocument.h"
#include "model/Macro.h"
#include "model/World.h"
#include "views/ConnectionStatusViewController.h"
#include "views/InputTextView.h"
#include "views/InputViewController.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"
#include "worldDocument/OpenWorld.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Only there to stop a hang on a loaded machine.
constexpr int patienceMs = 60000;

std::shared_ptr<Macro> macroOn(quint16 keyCode, const QString& value)
{
    auto macro = std::make_shared<Macro>();
    macro->setHotKey(HotKey(keyCode, 0, QString()));
    macro->setValue(value);
    return macro;
}

class SessionWindowTest : public ::testing::Test {
protected:
    SessionWindowTest()
        : document(std::make_shared<Document>())
    {
        auto world = std::make_shared<World>();
        world->setHost(QStringLiteral("127.0.0.1"));
        world->setPort(server.port());
        world->setFlags(WorldFlags{WorldFlags::ansi});
        document->setWorld(world);
        document->setVersion(2);
    }

    void open(const QString& path = QStringLiteral("/worlds/Castle.world"))
    {
        openWorld.emplace(document, DocumentFile::at(path));
        desktop.emplace(*openWorld);
        desktop->showWindowAndConnect();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), patienceMs));
    }

    // Connected, with the server's greeting shown: the input pane is up.
    void openAndGreet()
    {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(server.waitForConnections(1));
        server.send("Greetings\r\n");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shownPane() == SessionViewController::Pane::input; }, patienceMs));
    }

    WindowController& window() { return desktop->window(); }
    SessionViewController& sessionView() { return window().sessionViewController(); }
    SessionViewController::Pane shownPane() { return sessionView().shownPane(); }
    InputTextView& input() { return sessionView().inputViewController().textView(); }

    QVariant evaluate(const QString& expression)
    {
        std::optional<QVariant> value;
        sessionView().outputViewController().evaluate(
            expression, [&](const QVariant& result) { value = result; });
        if (!QTest::qWaitFor([&] { return value.has_value(); }, patienceMs))
            return {};
        return *value;
    }

    bool waitForOutputText(const QString& text)
    {
        return QTest::qWaitFor(
            [&] {
                return evaluate(QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(text);
            },
            patienceMs);
    }

    void typeCommand(const QString& text)
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), patienceMs));
        QTest::keyClicks(&input(), text);
        QTest::keyClick(&input(), Qt::Key_Return);
    }

    ScriptedServer server;
    std::shared_ptr<Document> document;
    std::optional<OpenWorld> openWorld;
    std::optional<DesktopDocument> desktop;
};

TEST_F(SessionWindowTest, ShowsTheBannerAndTheServersTextAndFollowsTheConnection)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(server.waitForConnections(1));
    EXPECT_EQ(shownPane(), SessionViewController::Pane::connecting);

    server.send("\x1b[31mRed\x1b[0m sky\r\nA line in ");
    server.send("two parts\r\n");
    ASSERT_TRUE(waitForOutputText(QStringLiteral("two parts")));
    EXPECT_EQ(shownPane(), SessionViewController::Pane::input);
    const QString text = evaluate(QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Welcome to Quorlan 2.0!"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Red sky"))) << text.toStdString();
    EXPECT_EQ(
        evaluate(QStringLiteral("Array.from(document.querySelectorAll('pre')).filter("
                                "p => p.textContent.startsWith('A line in two parts')).length"))
            .toInt(),
        1);

    server.closeClient();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shownPane() == SessionViewController::Pane::disconnected; }, patienceMs));
}

TEST_F(SessionWindowTest, TypedLinesAndMacroKeysReachTheServer)
{
    document->store().dispatch(SetMacrosAction{{macroOn(122, QStringLiteral("wave\n"))}});
    ASSERT_NO_FATAL_FAILURE(openAndGreet());

    ASSERT_NO_FATAL_FAILURE(typeCommand(QStringLiteral("look")));
    ASSERT_TRUE(server.waitForReceived("look\n")) << server.received().toStdString();
    EXPECT_TRUE(input().text().isEmpty());

    // F1 is the macro's key: it fires with text waiting in the area, which stays.
    QTest::keyClicks(&input(), QStringLiteral("half typed"));
    QTest::keyClick(&input(), Qt::Key_F1);
    ASSERT_TRUE(server.waitForReceived("look\nwave\n")) << server.received().toStdString();
    EXPECT_EQ(input().text(), QStringLiteral("half typed"));

    // Shift+Return breaks the line; Return sends both lines as one command; Up recalls it.
    QTest::keyClick(&input(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&input(), QStringLiteral("more"));
    QTest::keyClick(&input(), Qt::Key_Return);
    ASSERT_TRUE(server.waitForReceived("look\nwave\nhalf typed\nmore\n"))
        << server.received().toStdString();
    QTest::keyClick(&input(), Qt::Key_Up);
    EXPECT_EQ(input().text(), QStringLiteral("half typed\nmore"));

    // The keypad's Enter sends like Return.
    QTest::keyClick(&input(), Qt::Key_Down);
    QTest::keyClicks(&input(), QStringLiteral("north"));
    QTest::keyClick(&input(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(server.waitForReceived("more\nnorth\n")) << server.received().toStdString();
}

TEST_F(SessionWindowTest, TabMovesToTheOutputAndEscapeComesBack)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), patienceMs));
    input().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return input().hasFocus(); }, patienceMs));

    QTest::keyClick(&input(), Qt::Key_Tab);
    OutputViewController& output = sessionView().outputViewController();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QWidget* focused = QApplication::focusWidget();
            return focused && (focused == &output || output.isAncestorOf(focused));
        },
        patienceMs));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return input().hasFocus(); }, patienceMs));
}

TEST_F(SessionWindowTest, TheKeyboardMovesFromTheInputToConnectWhenTheConnectionEnds)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), patienceMs));
    input().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return input().hasFocus(); }, patienceMs));

    server.closeClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownPane() == SessionViewController::Pane::disconnected; }, patienceMs));
    auto* connect =
        sessionView().disconnectedPane().findChild<QPushButton*>(QStringLiteral("connectButton"));
    ASSERT_TRUE(connect);
    EXPECT_TRUE(QTest::qWaitFor([&] { return connect->hasFocus(); }, patienceMs));
}

// Fault: a failed connection said only "Disconnected", and a world without a host stayed
// connecting for ever. The disconnected pane says why, to the eye and to a screen reader.
TEST_F(SessionWindowTest, TheDisconnectedPaneSaysWhyTheConnectionFailed)
{
    struct Case {
        QString host;
        quint32 port;
        QString shown;
    };
    const quint16 unusedPort = [] {
        const ScriptedServer closedServer;
        return closedServer.port();
    }(); // nobody listens there any more
    const Case cases[] = {
        {QStringLiteral("127.0.0.1"), unusedPort,
         QStringLiteral("Disconnected: connection refused by 127.0.0.1:%1").arg(unusedPort)},
        {QString(), 0, QStringLiteral("Disconnected: no host: this world has no server address")},
    };
    for (const Case& testCase : cases) {
        document->world()->setHost(testCase.host);
        document->world()->setPort(testCase.port);
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shownPane() == SessionViewController::Pane::disconnected; }, patienceMs))
            << testCase.shown.toStdString();
        const ConnectionStatusViewController& pane = sessionView().disconnectedPane();
        EXPECT_EQ(pane.accessibleName(), testCase.shown);
        const auto* message = pane.findChild<QLabel*>(QStringLiteral("message"));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text(), testCase.shown);
    }
}

TEST_F(SessionWindowTest, TheFirstCloseDisconnectsAndTheNextCloses)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());

    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shownPane() == SessionViewController::Pane::disconnected; }, patienceMs));

    EXPECT_TRUE(window().close());
    EXPECT_FALSE(window().isVisible());
}

TEST_F(SessionWindowTest, ClosingWhileConnectingClosesAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(server.waitForConnections(1));
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(window().isVisible());
}

TEST_F(SessionWindowTest, TheDisconnectedPanesCloseButtonClosesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    server.closeClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownPane() == SessionViewController::Pane::disconnected; }, patienceMs));
    auto* close =
        sessionView().disconnectedPane().findChild<QPushButton*>(QStringLiteral("closeButton"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(window().isVisible());
}

TEST_F(SessionWindowTest, TheTitleIsTheDocumentsNameAndMarksAVersion1DocumentReadOnly)
{
    struct Case {
        int version;
        const char* title;
    };
    for (const Case& c : {Case{2, "Castle"}, Case{1, "Castle [READ ONLY]"}}) {
        document->setVersion(c.version);
        OpenWorld world(document, DocumentFile::at(QStringLiteral("/worlds/Castle.world")));
        WindowController window(world);
        // "[*]" is where the modified marker shows.
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title) + QStringLiteral("[*]"));
        EXPECT_EQ(window.windowTitleText(), QString::fromUtf8(c.title));
        EXPECT_EQ(document->world()->editable(), c.version != 1);
    }
}

// A world's font that this desktop lacks falls back to a fixed-width font in both panes, and the
// world's size draws the output's text and the typed text alike.
TEST_F(SessionWindowTest, AFontTheDesktopLacksIsFixedWidthAndOneSizeInBothPanes)
{
    document->world()->setFontName(QStringLiteral("No Such Font On Any Desktop"));
    document->world()->setFontSize(15);
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    ASSERT_TRUE(waitForOutputText(QStringLiteral("Greetings")));

    const QFontInfo typed(input().font());
    EXPECT_TRUE(typed.fixedPitch());
    // The browser says which font it drew with only through its measures: a fixed-width font
    // gives narrow and wide letters the same advance.
    const QStringList shown =
        evaluate(
            QStringLiteral("(s => { const c = document.createElement('canvas').getContext('2d');"
                           " c.font = s.font;"
                           " return [s.fontSize, String(c.measureText('iiii').width"
                           " === c.measureText('MMMM').width)]; })("
                           "getComputedStyle(document.querySelector('#output-lines pre')))"))
            .toStringList();
    EXPECT_EQ(shown, (QStringList{QString::number(typed.pixelSize()) + QStringLiteral("px"),
                                  QStringLiteral("true")}));
}

// Nothing saved the divider yet: the input opens with room for the world's rows and one line
// more, not at the height its scroll bars would ask for.
TEST_F(SessionWindowTest, WithoutASavedDividerTheInputOpensAtItsRowsAndOneLineMore)
{
    for (const int rows : {2, 5}) {
        SCOPED_TRACE(rows);
        QSettings().remove(WindowController::splitViewAutoSave.toString());
        document->world()->setInputRows(rows);
        ASSERT_NO_FATAL_FAILURE(open());

        const InputTextView& text = input();
        const int margins = 2 * (text.frameWidth() + qRound(text.document()->documentMargin()));
        EXPECT_EQ(sessionView().splitView().sizes().value(1),
                  (rows + 1) * text.fontMetrics().lineSpacing() + margins);
        desktop.reset();
    }
}

TEST_F(SessionWindowTest, UndoingChangeWorldRestoresTheOldStyleAndKeepsTheTriggers)
{
    auto trigger = std::make_shared<Trigger>();
    document->store().dispatch(SetTriggersAction{{trigger}});
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    const std::shared_ptr<World> original = document->world();
    const auto styleHas = [&](const char* rule) {
        return QTest::qWaitFor(
            [&] {
                return evaluate(QStringLiteral("document.getElementById('head-style').textContent"))
                    .toString()
                    .contains(QString::fromUtf8(rule));
            },
            patienceMs);
    };
    ASSERT_TRUE(styleHas("background-color: #666699"));

    std::shared_ptr<World> edited = original->copy();
    edited->setBackColor(Color::rgb(0, 0, 0));
    edited->triggerMan().objects.clear();
    window().changeWorld(edited);
    EXPECT_EQ(document->world(), edited);
    EXPECT_EQ(document->world()->triggerMan().objects.size(), 1u);
    EXPECT_TRUE(styleHas("background-color: #000000"));
    EXPECT_EQ(document->undoManager().undoActionName(), QStringLiteral("Change World Settings"));
    const QList<QAction*> actions = window().findChildren<QAction*>();
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const QAction* action) {
        return action->text() == u"Undo Change World Settings" && action->isEnabled();
    }));

    document->undoManager().undo();
    EXPECT_EQ(document->world(), original);
    EXPECT_TRUE(styleHas("background-color: #666699"));
    document->undoManager().redo();
    EXPECT_EQ(document->world(), edited);
}

} // namespace
