/*
 * Runs session windows against a ScriptedServer on the loopback address and checks what a user
 * sees and where the keys go. The fixture builds a Document whose world points at the server's
 * port with ANSI on. open() wraps it in an OpenWorld and a DesktopDocument, shows the window and
 * starts connecting; openAndGreet() also waits for the server's first line, after which the input
 * pane is shown. The output is a web page, so its text, focus, scroll position and styles are read
 * by evaluating JavaScript and waiting for the asynchronous result. Keys go to whatever widget has
 * focus at each press, and popup menus are read by a timer armed before the click that opens them.
 */
#include "AccessibleNames.h"
#include "QtPrinters.h"
#include "ScriptedServer.h"
#include "app/DesktopDocument.h"
#include "model/Macro.h"
#include "model/World.h"
#include "views/ConnectionStatusViewController.h"
#include "views/InputTextView.h"
#include "views/InputViewController.h"
#include "views/OutputView.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"
#include "worldDocument/OpenWorld.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Only there to stop a hang on a loaded machine.
constexpr int patienceMs = 60000;

// Builds a macro bound to the given key code with no modifiers, whose value is sent when that key
// is pressed; the macro test below binds code 122 and presses F1 for it.
std::shared_ptr<Macro> macroOn(quint16 keyCode, const QString& value)
{
    auto macro = std::make_shared<Macro>();
    macro->setHotKey(HotKey(keyCode, 0, QString()));
    macro->setValue(value);
    return macro;
}

// The items of the next popup menu to show, "(off)" after a disabled one; the item named `choose`
// is chosen, and the menu closes without a choice when there is none.
void readNextPopupMenu(QStringList* items, const QString& choose)
{
    // Armed before the click that opens the menu, the timer checks every 10 ms and re-arms itself
    // until a QMenu is the active popup, since the menu may appear only after several turns of the
    // event loop.
    QTimer::singleShot(10, [items, choose] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            readNextPopupMenu(items, choose);
            return;
        }
        QStringList seen;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // Separators are skipped and disabled items get " (off)", so a menu with a disabled
            // Copy, then Select All and Clear, reads "Copy (off), Select All, Clear".
            seen.append(action->text() + (action->isEnabled() ? QString() : u" (off)"_s));
            if (action->text() == choose)
                chosen = action;
        }
        *items = seen;
        // The menu is closed before the chosen action is triggered, so the action runs with no
        // popup open.
        menu->close();
        if (chosen)
            chosen->trigger();
    });
}

class SessionWindowTest : public ::testing::Test {
protected:
    // server is declared before document, so it is constructed first and its port is known here.
    // The title test shows that version 2 is editable and version 1 is marked read only.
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

    // emplace replaces any earlier OpenWorld and DesktopDocument, so a test may open the window
    // several times. The desktop is built from *openWorld, so it must be emplaced second.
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
        // The input pane appears only once the greeting has arrived, so waiting for it shows that
        // the connection is up and the window is ready for typing.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shownPane() == SessionViewController::Pane::input; }, patienceMs));
    }

    WindowController& window() { return desktop->window(); }
    SessionViewController& sessionView() { return window().sessionViewController(); }
    SessionViewController::Pane shownPane() { return sessionView().shownPane(); }
    InputTextView& input() { return sessionView().inputViewController().textView(); }

    // The callback runs later in the event loop, which qWaitFor keeps turning. On a timeout an
    // invalid QVariant comes back, which converts to empty text, false or 0, and the caller's
    // check then fails.
    QVariant evaluate(const QString& expression)
    {
        std::optional<QVariant> value;
        sessionView().outputViewController().evaluate(
            expression, [&](const QVariant& result) { value = result; });
        if (!QTest::qWaitFor([&] { return value.has_value(); }, patienceMs))
            return {};
        return *value;
    }

    // Re-reads the whole page text on each poll, since a line can arrive split across several
    // sends.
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

    // Activates the window first so the keys reach an input in an active window; the Return press
    // then sends the line.
    void typeCommand(const QString& text)
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), patienceMs));
        QTest::keyClicks(&input(), text);
        QTest::keyClick(&input(), Qt::Key_Return);
    }

    void activate()
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), patienceMs));
    }

    OutputView& outputView() { return sessionView().outputViewController().outputView(); }

    // True when focus is on the output controller itself or on any widget inside it, such as the
    // page's own child widget.
    bool outputHasKeyboard()
    {
        QWidget* focused = QApplication::focusWidget();
        OutputViewController& output = sessionView().outputViewController();
        return focused && (focused == &output || output.isAncestorOf(focused));
    }

    void giveKeyboardTo(QWidget& widget)
    {
        widget.setFocus();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* focused = QApplication::focusWidget();
                return focused && (focused == &widget || widget.isAncestorOf(focused));
            },
            patienceMs));
    }

    // Keys go where the keyboard is at each press, as a user's do.
    static void pressAtKeyboard(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Focus is read anew at each press, because a key can move it, as typing in the output
        // does.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClick(focused, key, modifiers);
    }
    static void typeAtKeyboard(const QString& text)
    {
        for (const QChar character : text) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_TRUE(focused);
            // toLatin1 turns each character into the key sent, so only Latin-1 text can be typed
            // this way.
            QTest::keyClick(focused, character.toLatin1());
        }
    }

    // Menu and item texts are compared with their '&' mnemonic markers removed, so "&Edit" matches
    // "Edit".
    QAction* editMenuItem(const QString& text)
    {
        for (QAction* menu : window().menuBar()->actions()) {
            if (!menu->menu() || menu->text().remove(u'&') != u"Edit")
                continue;
            for (QAction* action : menu->menu()->actions())
                if (action->text().remove(u'&') == text)
                    return action;
        }
        return nullptr;
    }

    // The keyboard is in the output, and has reached the document inside it.
    void giveKeyboardToOutput()
    {
        ASSERT_NO_FATAL_FAILURE(giveKeyboardTo(sessionView().outputViewController()));
        // Focus on the Qt widget is not enough: the page inside must report document.hasFocus()
        // before keys such as Ctrl+A act on its content.
        ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(u"document.hasFocus()"_s).toBool(); },
                                    patienceMs));
    }

    // Right-clicks the output and reads the menu, choosing the item named `choose`, if any.
    QStringList outputContextMenu(const QString& choose = {})
    {
        QStringList items;
        readNextPopupMenu(&items, choose);
        // The right-click goes to the view's focus proxy, the widget that takes the page's input;
        // (20, 20) is a point near the output's top left corner.
        QWidget* page = outputView().focusProxy();
        EXPECT_TRUE(page);
        if (!page)
            return items;
        QTest::mouseClick(page, Qt::RightButton, {}, QPoint(20, 20));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty(); }, patienceMs));
        return items;
    }

    static bool waitForClipboard(const QString& text)
    {
        return QTest::qWaitFor([&] { return QGuiApplication::clipboard()->text().contains(text); },
                               patienceMs);
    }

    double scrollTop() { return evaluate(u"document.scrollingElement.scrollTop"_s).toDouble(); }
    // The page counts as at the end when the visible bottom is within 2 pixels of the full height,
    // which allows for fractional scroll positions.
    bool outputAtEnd()
    {
        return evaluate(u"(function () { var s = document.scrollingElement;"
                        u" return s.scrollTop + s.clientHeight >= s.scrollHeight - 2; })()"_s)
            .toBool();
    }

    // Members are destroyed in reverse order, so the desktop goes first, then the OpenWorld it was
    // built from, then the document, and the server last.
    ScriptedServer server;
    std::shared_ptr<Document> document;
    std::optional<OpenWorld> openWorld;
    std::optional<DesktopDocument> desktop;
};

// The window starts on the connecting pane and switches to input once text arrives. A line sent in
// two parts ends up in one pre element, and the disconnected pane shows when the server closes.
TEST_F(SessionWindowTest, ShowsTheBannerAndTheServersTextAndFollowsTheConnection)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(server.waitForConnections(1));
    EXPECT_EQ(shownPane(), SessionViewController::Pane::connecting);

    // The world has ANSI on, so the colour escape codes around "Red" are not shown as text and the
    // page reads "Red sky".
    server.send("\x1b[31mRed\x1b[0m sky\r\nA line in ");
    server.send("two parts\r\n");
    ASSERT_TRUE(waitForOutputText(QStringLiteral("two parts")));
    EXPECT_EQ(shownPane(), SessionViewController::Pane::input);
    const QString text = evaluate(QStringLiteral("document.body.innerText")).toString();
    // The page opens with the application's banner, before any of the server's text.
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
    // The macro is put in the store before the window opens, so the window starts with it.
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
    // Down from the recalled command returns to an empty line, as shown by "north" arriving alone
    // after "more".
    QTest::keyClicks(&input(), QStringLiteral("north"));
    QTest::keyClick(&input(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(server.waitForReceived("more\nnorth\n")) << server.received().toStdString();
}

// Tab from the input moves focus into the output; Escape there brings it back to the input.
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

    // The key goes to whichever widget inside the output holds focus, which may be a child of the
    // controller rather than the controller itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return input().hasFocus(); }, patienceMs));
}

// Text keys and Return pressed in the output move focus to the input and act there, and so does
// Up. Ctrl+A and Ctrl+C stay in the output and leave the input's text alone.
TEST_F(SessionWindowTest, KeysTypedInTheOutputGoOnInTheInputButCopyStaysThere)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    ASSERT_NO_FATAL_FAILURE(activate());

    ASSERT_NO_FATAL_FAILURE(giveKeyboardTo(sessionView().outputViewController()));
    ASSERT_NO_FATAL_FAILURE(typeAtKeyboard(u"look"_s));
    ASSERT_NO_FATAL_FAILURE(pressAtKeyboard(Qt::Key_Return));
    ASSERT_TRUE(server.waitForReceived("look\n")) << server.received().toStdString();
    EXPECT_TRUE(input().hasFocus());

    // Up is the history's, wherever it is pressed.
    ASSERT_NO_FATAL_FAILURE(giveKeyboardTo(sessionView().outputViewController()));
    ASSERT_NO_FATAL_FAILURE(pressAtKeyboard(Qt::Key_Up));
    EXPECT_EQ(input().text(), u"look"_s);
    EXPECT_TRUE(input().hasFocus());

    // Selecting all and copying are the output's own.
    ASSERT_NO_FATAL_FAILURE(giveKeyboardToOutput());
    // The clipboard is cleared so that the later wait sees text from this copy, not from earlier.
    QGuiApplication::clipboard()->clear();
    ASSERT_NO_FATAL_FAILURE(pressAtKeyboard(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputView().hasSelection(); }, patienceMs));
    ASSERT_NO_FATAL_FAILURE(pressAtKeyboard(Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(waitForClipboard(u"Greetings"_s));
    EXPECT_TRUE(outputHasKeyboard());
    EXPECT_EQ(input().text(), u"look"_s);
}

// After the first menu of the menu bar is opened with a click and closed with Escape, focus
// returns to the input, and typing goes there.
TEST_F(SessionWindowTest, AMenuClosedWithEscapeGivesTheKeyboardBack)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(giveKeyboardTo(input()));

    QMenuBar* bar = window().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(bar->actions().front()).center());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, patienceMs));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, patienceMs));

    EXPECT_TRUE(QTest::qWaitFor([&] { return input().hasFocus(); }, patienceMs));
    ASSERT_NO_FATAL_FAILURE(typeAtKeyboard(u"look"_s));
    EXPECT_EQ(input().text(), u"look"_s);
}

// 300 lines make the output taller than its view, so there is room to scroll both ways.
TEST_F(SessionWindowTest, PageKeysInTheInputScrollTheOutput)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    QByteArray lines;
    for (int number = 1; number <= 300; ++number)
        lines += "line " + QByteArray::number(number) + "\r\n";
    server.send(lines);
    ASSERT_TRUE(waitForOutputText(u"line 300"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputAtEnd(); }, patienceMs));
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(giveKeyboardTo(input()));
    // The scroll position at the end is the reference against which Page Up must move back.
    const double end = scrollTop();
    ASSERT_GT(end, 0);

    QTest::keyClick(&input(), Qt::Key_PageUp);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrollTop() < end; }, patienceMs));
    QTest::keyClick(&input(), Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home must reach exactly 0; PageDown and Ctrl+End then move forward again, and focus
    // stays in the input throughout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrollTop() == 0; }, patienceMs));
    QTest::keyClick(&input(), Qt::Key_PageDown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scrollTop() > 0; }, patienceMs));
    QTest::keyClick(&input(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outputAtEnd(); }, patienceMs));
    EXPECT_TRUE(input().hasFocus());
}

// Return on the focused Stop button ends the attempt. Connect then takes focus, and the keypad's
// Enter presses it, which the server sees as its second connection.
TEST_F(SessionWindowTest, ReturnAndEnterPressTheFocusedStopOrConnect)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(server.waitForConnections(1));
    ASSERT_EQ(shownPane(), SessionViewController::Pane::connecting);
    ASSERT_NO_FATAL_FAILURE(activate());
    auto* stop = sessionView().connectingPane().findChild<QPushButton*>(u"stopButton"_s);
    ASSERT_TRUE(stop);
    ASSERT_NO_FATAL_FAILURE(giveKeyboardTo(*stop));

    ASSERT_NO_FATAL_FAILURE(pressAtKeyboard(Qt::Key_Return));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownPane() == SessionViewController::Pane::disconnected; }, patienceMs));

    auto* connect = sessionView().disconnectedPane().findChild<QPushButton*>(u"connectButton"_s);
    ASSERT_TRUE(connect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return connect->hasFocus(); }, patienceMs));
    ASSERT_NO_FATAL_FAILURE(pressAtKeyboard(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_TRUE(server.waitForConnections(2));
}

// Before any selection Copy is disabled. Choosing Select All selects the output, after which Copy
// is enabled and puts the greeting on the clipboard.
TEST_F(SessionWindowTest, TheOutputsMenuOffersCopyAndSelectAllBeforeClear)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(giveKeyboardToOutput());

    EXPECT_EQ(outputContextMenu(u"Select All"_s).join(u", "), u"Copy (off), Select All, Clear"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputView().hasSelection(); }, patienceMs));

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(outputContextMenu(u"Copy"_s).join(u", "), u"Copy, Select All, Clear"_s);
    EXPECT_TRUE(waitForClipboard(u"Greetings"_s));
}

// The Edit menu's items act on the widget that has focus: cut and paste in the input, and select
// all and copy in the output.
TEST_F(SessionWindowTest, TheEditMenuEditsTheInputAndCopiesFromTheOutput)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    ASSERT_NO_FATAL_FAILURE(activate());
    QAction* selectAll = editMenuItem(u"Select All"_s);
    QAction* cut = editMenuItem(u"Cut"_s);
    QAction* copy = editMenuItem(u"Copy"_s);
    QAction* paste = editMenuItem(u"Paste"_s);
    ASSERT_TRUE(selectAll && cut && copy && paste);

    ASSERT_NO_FATAL_FAILURE(giveKeyboardTo(input()));
    QTest::keyClicks(&input(), u"north"_s);
    // The actions are triggered directly rather than through the open menu, so focus stays where
    // the test put it.
    selectAll->trigger();
    cut->trigger();
    EXPECT_TRUE(input().text().isEmpty());
    EXPECT_TRUE(waitForClipboard(u"north"_s));
    paste->trigger();
    EXPECT_EQ(input().text(), u"north"_s);

    ASSERT_NO_FATAL_FAILURE(giveKeyboardToOutput());
    selectAll->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputView().hasSelection(); }, patienceMs));
    copy->trigger();
    EXPECT_TRUE(waitForClipboard(u"Greetings"_s));
}

// When the server closes, focus moves from the input to the Connect button, so a keyboard user can
// reconnect at once.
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

// Both states are checked because the connected and disconnected windows show different panes with
// different controls.
TEST_F(SessionWindowTest, EveryControlTheKeyboardReachesHasAnAccessibleName)
{
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    EXPECT_EQ(focusableWithoutAccessibleName(window()), QStringList{}) << "connected";

    server.closeClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shownPane() == SessionViewController::Pane::disconnected; }, patienceMs));
    EXPECT_EQ(focusableWithoutAccessibleName(window()), QStringList{}) << "disconnected";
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
    // A port from ScriptedServer::refusingPort, so the first case ends in a refusal rather than a
    // connection.
    const quint16 unusedPort = ScriptedServer::refusingPort();
    const Case cases[] = {
        {QStringLiteral("127.0.0.1"), unusedPort,
         QStringLiteral("Disconnected: connection refused by 127.0.0.1:%1").arg(unusedPort)},
        {QString(), 0, QStringLiteral("Disconnected: no host: this world has no server address")},
    };
    // open() replaces the previous window each round, so every case starts a fresh attempt on the
    // edited world.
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

// The first close only disconnects and reports false, so the window stays; a second close, from
// the disconnected pane, hides it.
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

// While the window is still connecting, a single close succeeds.
TEST_F(SessionWindowTest, ClosingWhileConnectingClosesAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(server.waitForConnections(1));
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(window().isVisible());
}

// The Close button on the disconnected pane hides the window.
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

// A WindowController is built directly from a fresh OpenWorld for each case, without a
// DesktopDocument or a connection; version 1 also leaves the world not editable.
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
    // The font name is chosen so that no desktop has it, which forces the fallback.
    document->world()->setFontName(QStringLiteral("No Such Font On Any Desktop"));
    document->world()->setFontSize(15);
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    ASSERT_TRUE(waitForOutputText(QStringLiteral("Greetings")));

    // QFontInfo reports the font that was actually resolved, not the family asked for, so
    // fixedPitch tells whether the fallback is fixed width.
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
    // The page's font size must equal the input's pixel size; for example, an input resolved at 20
    // pixels requires "20px" and equal widths for "iiii" and "MMMM".
    EXPECT_EQ(shown, (QStringList{QString::number(typed.pixelSize()) + QStringLiteral("px"),
                                  QStringLiteral("true")}));
}

// Nothing saved the divider yet: the input opens with room for the world's rows and one line
// more, not at the height its scroll bars would ask for.
TEST_F(SessionWindowTest, WithoutASavedDividerTheInputOpensAtItsRowsAndOneLineMore)
{
    for (const int rows : {2, 5}) {
        SCOPED_TRACE(rows);
        // Removing the saved splitter state makes the window fall back to its computed default
        // height for the input.
        QSettings().remove(WindowController::splitViewAutoSave.toString());
        document->world()->setInputRows(rows);
        ASSERT_NO_FATAL_FAILURE(open());

        const InputTextView& text = input();
        // Worked example: with 2 rows, a line spacing of 17, a frame width of 1 and a document
        // margin of 4, the expected height is 3 * 17 + 2 * (1 + 4) = 61.
        const int margins = 2 * (text.frameWidth() + qRound(text.document()->documentMargin()));
        EXPECT_EQ(sessionView().splitView().sizes().value(1),
                  (rows + 1) * text.fontMetrics().lineSpacing() + margins);
        // Destroys this round's window before the next round opens another.
        desktop.reset();
    }
}

TEST_F(SessionWindowTest, UndoingChangeWorldRestoresTheOldStyleAndKeepsTheTriggers)
{
    auto trigger = std::make_shared<Trigger>();
    document->store().dispatch(SetTriggersAction{{trigger}});
    ASSERT_NO_FATAL_FAILURE(openAndGreet());
    const std::shared_ptr<World> original = document->world();
    // Polls the page's head-style element, since a new style reaches the page asynchronously.
    const auto styleHas = [&](const char* rule) {
        return QTest::qWaitFor(
            [&] {
                return evaluate(QStringLiteral("document.getElementById('head-style').textContent"))
                    .toString()
                    .contains(QString::fromUtf8(rule));
            },
            patienceMs);
    };
    // #666699 is the background the original world starts with.
    ASSERT_TRUE(styleHas("background-color: #666699"));

    std::shared_ptr<World> edited = original->copy();
    edited->setBackColor(Color::rgb(0, 0, 0));
    // The copy's triggers are cleared, yet the document still has one afterwards: changeWorld
    // keeps the document's triggers instead of taking the edited world's empty list.
    edited->triggerMan().objects.clear();
    window().changeWorld(edited);
    EXPECT_EQ(document->world(), edited);
    EXPECT_EQ(document->world()->triggerMan().objects.size(), 1u);
    EXPECT_TRUE(styleHas("background-color: #000000"));
    EXPECT_EQ(document->undoManager().undoActionName(), QStringLiteral("Change World Settings"));
    // The window's Undo action must carry the action's name and be enabled.
    const QList<QAction*> actions = window().findChildren<QAction*>();
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [](const QAction* action) {
        return action->text() == u"Undo Change World Settings" && action->isEnabled();
    }));

    // Undo and redo swap the world pointer back and forth: the very same objects return, not
    // copies of them.
    document->undoManager().undo();
    EXPECT_EQ(document->world(), original);
    EXPECT_TRUE(styleHas("background-color: #666699"));
    document->undoManager().redo();
    EXPECT_EQ(document->world(), edited);
}

} // namespace
