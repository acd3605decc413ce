/*
 * Drives MacroViewController alone in a QMainWindow, over a ReactionsStore whose undo middleware
 * records into an UndoManager. The store holds "peek" on F1 and "score" on Ctrl+B, with "peek"
 * selected and the hotkey editor focused. The parameterised cases press one key and check four
 * things: whether an alert explains a refusal, which key "peek" ends with, that the window's
 * Ctrl+S Save never fired, and whether one undoable step was recorded. Other tests cover a lone
 * modifier, Tab and Shift+Tab, a change of selection, the states with no selection or no store,
 * and accessible names.
 */
#include "AccessibleNames.h"
#include "QtTestApplication.h"
#include "reactions/KeyPressMapping.h"
#include "state/UndoManager.h"
#include "state/UndoMiddleware.h"
#include "views/eventsWindow/HotKeyEditor.h"
#include "views/eventsWindow/MacroViewController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Both macros get the same value, "look", so they differ only in name and hot key.
std::shared_ptr<Macro> macroOn(const QString& name, const HotKey& key)
{
    auto macro = std::make_shared<Macro>();
    macro->setName(name);
    macro->setValue(u"look"_s);
    macro->setHotKey(key);
    return macro;
}

// The macro pane in a window of its own, with a Save item on Ctrl+S as a session window has, over
// a store that records undo as the application's does.
class MacroPane {
public:
    // undoManager is declared before store, so it is built first and the middleware's lambda never
    // sees an unbuilt manager. peek and score are initialised before this body runs, so the
    // dispatch below can use them.
    MacroPane()
        : store(reactionsReducer,
                {undoMiddleware<ReactionsState, ReactionsAction, UndoableReactionsStateAdapter>(
                    [this] { return &undoManager; })})
    {
        store.initialDispatch();
        store.dispatch(SetMacrosAction{{peek, score}});
        store.dispatch(SelectMacroAction{0});
        // Once the current turn has ended, the steps left by the setup dispatches are cleared, so
        // every test starts with canUndo false.
        endEventLoopTurn();
        undoManager.removeAllActions();

        // Ctrl+S only counts its triggers; each case expects the count to stay 0, so a key pressed
        // in the editor never reaches this menu item.
        auto* save = new QAction(u"Save"_s, &window);
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        QObject::connect(save, &QAction::triggered, [this] { ++saves; });
        window.addAction(save);
        pane = new MacroViewController(&window);
        window.setCentralWidget(pane);
        pane->setStore(&store);
        window.show();
        // The window is activated and the editor focused, so the simulated keys reach the hotkey
        // field.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        editor().setFocus();
    }

    // Assumes the pane always has a child named "hotKeyEditor" and dereferences it without a
    // check.
    HotKeyEditor& editor() { return *pane->findChild<HotKeyEditor*>(u"hotKeyEditor"_s); }
    // Null while no refusal alert exists.
    QMessageBox* alert() { return window.findChild<QMessageBox*>(u"hotKeyAlert"_s); }

    UndoManager undoManager;
    ReactionsStore store;
    std::shared_ptr<Macro> peek = macroOn(u"peek"_s, KeyPressMapping::hotKeyFor(Qt::Key_F1, {}));
    std::shared_ptr<Macro> score =
        macroOn(u"score"_s, KeyPressMapping::hotKeyFor(Qt::Key_B, Qt::ControlModifier));
    QMainWindow window;
    MacroViewController* pane = nullptr;
    int saves = 0;
};

// keyAfter is the text expected both in the editor and in peek's hot key description after the
// press. isUndoable says whether exactly one undo step should follow.
struct CaptureCase {
    const char* label;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* alert; // the alert's message, or nullptr for none
    const char* keyAfter;
    bool isUndoable;
};

// Makes gtest name each parameter by its label in its output.
void PrintTo(const CaptureCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class MacroPaneCapture : public testing::TestWithParam<CaptureCase> {};

TEST_P(MacroPaneCapture, TakesTheKeyOrRefusesIt)
{
    const CaptureCase& testCase = GetParam();
    MacroPane macroPane;

    QTest::keyClick(&macroPane.editor(), testCase.key, testCase.modifiers);

    QMessageBox* alert = macroPane.alert();
    // A refusal shows one window-modal alert with a single OK button. The editor's accessible
    // description starts with the alert's text, so the message can also be read out. OK is then
    // clicked to dismiss it.
    if (testCase.alert) {
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
        EXPECT_EQ(alert->text(), QString::fromUtf8(testCase.alert));
        EXPECT_EQ(alert->informativeText(), u"Please try another hotkey"_s);
        ASSERT_EQ(alert->buttons().size(), 1);
        EXPECT_EQ(alert->buttons().front()->text().remove(u'&'), u"OK"_s);
        EXPECT_TRUE(macroPane.editor().accessibleDescription().startsWith(alert->text()));
        alert->buttons().front()->click();
    } else {
        // The streamed text is only built when the expectation fails, that is when alert is not
        // null.
        EXPECT_FALSE(alert) << alert->text().toStdString();
    }
    EXPECT_EQ(macroPane.peek->hotKey().description(), QString::fromUtf8(testCase.keyAfter));
    EXPECT_EQ(macroPane.editor().text(), QString::fromUtf8(testCase.keyAfter));
    EXPECT_EQ(macroPane.saves, 0);
    EXPECT_EQ(macroPane.undoManager.canUndo(), testCase.isUndoable);
    // Undoing the single step must bring back F1 and leave nothing more to undo.
    if (testCase.isUndoable) {
        EXPECT_EQ(macroPane.undoManager.undoActionName(), u"Change Macro Key"_s);
        macroPane.undoManager.undo();
        EXPECT_EQ(macroPane.editor().text(), u"F1"_s);
        EXPECT_FALSE(macroPane.undoManager.canUndo());
    }
}

// Plain G and Shift+G are refused silently, and F1 is already peek's key, so nothing changes. Up
// is reserved, Ctrl+B belongs to score and Ctrl+S to the menu, so each of these raises an alert.
// Only Ctrl+G is free and is taken.
INSTANTIATE_TEST_SUITE_P(
    Keys, MacroPaneCapture,
    testing::Values(
        CaptureCase{
            "a plain letter is refused without a word", Qt::Key_G, {}, nullptr, "F1", false},
        CaptureCase{"a letter with shift alone is refused without a word", Qt::Key_G,
                    Qt::ShiftModifier, nullptr, "F1", false},
        CaptureCase{"a reserved key", Qt::Key_Up, {}, "'up arrow' is a reserved key.", "F1", false},
        CaptureCase{"a key another macro has", Qt::Key_B, Qt::ControlModifier,
                    "Hotkey 'control-b' is already in use", "F1", false},
        CaptureCase{"the macro's own key", Qt::Key_F1, {}, nullptr, "F1", false},
        CaptureCase{"a menu's key reaches the field, not the menu", Qt::Key_S, Qt::ControlModifier,
                    "Hotkey 'control-s' is used by the menu", "F1", false},
        CaptureCase{"a free key is taken as one undoable step", Qt::Key_G, Qt::ControlModifier,
                    nullptr, "control-g", true}));

// Pressing and releasing Ctrl alone must leave F1 in place; the next full key, F2, is the one
// taken.
TEST(MacroPane, AModifierAloneWaitsForItsKey)
{
    MacroPane macroPane;

    QTest::keyPress(&macroPane.editor(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(&macroPane.editor(), Qt::Key_Control, {});
    EXPECT_EQ(macroPane.editor().text(), u"F1"_s);
    QTest::keyClick(&macroPane.editor(), Qt::Key_F2, {});

    EXPECT_EQ(macroPane.peek->hotKey().description(), u"F2"_s);
}

// Tab moves to the value field and Shift+Tab to the name field, and neither key is captured as a
// hot key.
TEST(MacroPane, TabAndShiftTabLeaveTheKeyField)
{
    MacroPane macroPane;
    auto* value = macroPane.pane->findChild<QLineEdit*>(u"value"_s);
    auto* name = macroPane.pane->findChild<QLineEdit*>(u"name"_s);

    QTest::keyClick(&macroPane.editor(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), value);
    macroPane.editor().setFocus();
    QTest::keyClick(&macroPane.editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), name);

    EXPECT_EQ(macroPane.peek->hotKey().description(), u"F1"_s);
}

// Selecting index 1 must refill the fields with score's values. A rename committed with Return is
// a single "Rename Macro" step, and undoing it restores the field's text.
TEST(MacroPane, ShowsTheSelectedMacroAndSendsEachEditAsOneStep)
{
    MacroPane macroPane;
    auto* name = macroPane.pane->findChild<QLineEdit*>(u"name"_s);
    EXPECT_EQ(name->text(), u"peek"_s);

    macroPane.store.dispatch(SelectMacroAction{1});
    EXPECT_EQ(name->text(), u"score"_s);
    EXPECT_EQ(macroPane.editor().text(), u"control-b"_s);

    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, u"tally"_s);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(macroPane.score->name(), u"tally"_s);
    EXPECT_EQ(macroPane.undoManager.undoActionName(), u"Rename Macro"_s);
    macroPane.undoManager.undo();
    EXPECT_EQ(name->text(), u"score"_s);
}

// Covers no selection and index 2, which is one past the two macros; both leave all three fields
// disabled and empty.
TEST(MacroPane, WithoutASelectedMacroEverythingIsEmptyAndDisabled)
{
    struct Case {
        const char* label;
        std::optional<int> selection;
    };
    for (const Case& testCase : {Case{"no selection", std::nullopt}, Case{"beyond the list", 2}}) {
        SCOPED_TRACE(testCase.label);
        MacroPane macroPane;

        macroPane.store.dispatch(SelectMacroAction{testCase.selection});

        for (const char* control : {"name", "hotKeyEditor", "value"}) {
            auto* field = macroPane.pane->findChild<QLineEdit*>(QString::fromLatin1(control));
            EXPECT_FALSE(field->isEnabled()) << control;
            EXPECT_TRUE(field->text().isEmpty()) << control;
        }
    }
}

// Detaching the store must disable and empty the hotkey editor.
TEST(MacroPane, WithoutAStoreEverythingIsDisabled)
{
    MacroPane macroPane;

    macroPane.pane->setStore(nullptr);

    EXPECT_FALSE(macroPane.editor().isEnabled());
    EXPECT_TRUE(macroPane.editor().text().isEmpty());
}

TEST(MacroPane, EveryControlHasAnAccessibleName)
{
    MacroPane macroPane;

    EXPECT_EQ(focusableWithoutAccessibleName(*macroPane.pane), QStringList());
}

} // namespace
