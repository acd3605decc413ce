/*
 * Drives the world picker window and its world wizard through an application delegate whose
 * preferences live in a temporary folder. The fixture reaches the worlds store and the undo
 * manager through the delegate's context, fills the list with three named worlds and opens the
 * picker with showPicker. Tests act through buttons, table selection, keys, menu items and mouse
 * clicks, then compare the store's list and selection, the table's selected row and the undo
 * titles. TearDown closes every window and deletes widgets queued for deletion, so nothing shown
 * by one test outlives it.
 */
#include "AccessibleNames.h"
#include "ActiveWindow.h"
#include "MenuItems.h"
#include "Mnemonics.h"
#include "ScriptedServer.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "model/Trigger.h"
#include "model/World.h"
#include "state/AppContext.h"
#include "state/ReactionsAction.h"
#include "state/ReactionsStore.h"
#include "state/TriggerAction.h"
#include "state/UndoManager.h"
#include "views/ApplicationWindow.h"
#include "views/WindowController.h"
#include "views/worldPicker/WorldPickerViewController.h"
#include "views/worldPicker/WorldWizardViewController.h"
#include "worldDocument/Document.h"
#include "worldDocument/OpenWorld.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Ten seconds, used for every wait on windows, focus, wizards and server connections.
constexpr int patienceMs = 10000;

std::shared_ptr<World> worldNamed(const QString& name, const QString& host = u"127.0.0.1"_s,
                                  quint32 port = 4000)
{
    auto world = std::make_shared<World>();
    world->setName(name);
    world->setHost(host);
    world->setPort(port);
    return world;
}

// Throws with the missing name, so a renamed widget fails the test instead of dereferencing null.
template <typename Widget>
Widget& child(QWidget& parent, const QString& name)
{
    auto* widget = parent.findChild<Widget*>(name);
    if (!widget)
        throw std::logic_error("no child named " + name.toStdString());
    return *widget;
}

// Gives the first selected row, or nullopt when nothing is selected, so the table's selection can
// be compared with the store's.
std::optional<int> selectedTableRow(QTableView& table)
{
    const QModelIndexList rows = table.selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front().row();
}

// Answers the next Save / Don't Save / Cancel question with `button` once it shows.
void answerSaveQuestion(QMessageBox::StandardButton button, bool* asked)
{
    // Each run looks once through the top-level widgets; when the box is not showing yet, it
    // schedules itself again, so it polls once per event-loop turn until a box appears. `asked`
    // must stay valid until then.
    QTimer::singleShot(0, [button, asked] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // Only a visible top-level box named "saveChanges" is answered; `asked` is set before
            // the click.
            if (box && box->objectName() == u"saveChanges" && box->isVisible()) {
                *asked = true;
                box->button(button)->click();
                return;
            }
        }
        answerSaveQuestion(button, asked);
    });
}

// The world picker as the application shows it, over preferences in a folder of the test's own.
class WorldPickerTest : public testing::Test {
protected:
    // folder is declared before delegate, so the temporary folder exists when the delegate is
    // built over it.
    WorldPickerTest()
        : delegate(PreferencesFiles::inFolder(folder.path()))
    {}

    void TearDown() override
    {
        // Delivering deferred deletes removes widgets queued with deleteLater while the delegate
        // and the folder still exist.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AppContext::WorldsStore& store() { return delegate.context().worldPickerStore(); }
    UndoManager& undoManager() { return delegate.context().undoManager(); }
    // Read from the store's state on every call, so it always reflects the latest dispatch.
    const ItemListState<World>& worldList() { return store().state()->worldList; }

    // Three worlds, "Amber", "Brass" and "Copper", with `selection`.
    void setThreeWorlds(std::optional<int> selection)
    {
        store().dispatch(SetWorldsAction{
            {worldNamed(u"Amber"_s), worldNamed(u"Brass"_s), worldNamed(u"Copper"_s)}});
        store().dispatch(SelectWorldAction{selection});
    }

    std::vector<QString> names()
    {
        std::vector<QString> shown;
        for (const auto& world : worldList().items)
            shown.push_back(world->name());
        return shown;
    }

    WorldPickerViewController& showPicker()
    {
        window = &delegate.showWorldPicker();
        // Active too, so that a wizard opened next is not left behind it as the picker activates.
        if (!waitUntilActive(*window, patienceMs))
            throw std::runtime_error("the picker did not show");
        // The picker is the window's central widget; anything else is a logic error.
        auto* content = qobject_cast<WorldPickerViewController*>(window->centralWidget());
        if (!content)
            throw std::logic_error("not a world picker");
        return *content;
    }

    static void typeWorld(WorldWizardViewController& wizard, const QString& name,
                          const QString& host)
    {
        // Real key events, so the wizard sees the text as typed.
        QTest::keyClicks(&child<QLineEdit>(wizard, u"nameField"_s), name);
        QTest::keyClicks(&child<QLineEdit>(wizard, u"hostField"_s), host);
    }

    QTemporaryDir folder;
    AppDelegate delegate;
    ApplicationWindow* window = nullptr;
};

TEST_F(WorldPickerTest, ShowsTheListWithItsSelectionAndTakesTheKeyboard)
{
    setThreeWorlds(1);
    WorldPickerViewController& picker = showPicker();
    EXPECT_EQ(window->windowTitle(), u"World Picker"_s);
    EXPECT_EQ(window->frameName(), u"WorldPickerFrame"_s);
    QTableView& table = *picker.tableView();
    ASSERT_EQ(table.model()->rowCount(), 3);
    EXPECT_EQ(table.model()->index(2, 0).data().toString(), u"Copper"_s);
    EXPECT_EQ(selectedTableRow(table), 1);
    EXPECT_EQ(picker.world(), worldList().items[1]);
    EXPECT_TRUE(child<QPushButton>(picker, u"connectButton"_s).isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return table.hasFocus(); }, patienceMs));

    // The world object itself is renamed, without a dispatch, and the table must still show the
    // new name.
    worldList().items[2]->setName(u"Cobalt"_s);
    EXPECT_EQ(table.model()->index(2, 0).data().toString(), u"Cobalt"_s) << "a rename shows";
}

// A new player opens the picker to play: with no world selected, Return and Connect would do
// nothing, so opening it selects the first world. A list that is empty as it opens, or a state
// shown while it is open, is left as the store has it.
TEST_F(WorldPickerTest, OpeningWithNoWorldSelectedSelectsTheFirst)
{
    // The list is empty as the picker opens, so no first world can be selected.
    store().dispatch(SetWorldsAction{{}});
    WorldPickerViewController& picker = showPicker();
    EXPECT_EQ(worldList().selection, std::nullopt);
    // A state that arrives while the picker is open keeps its missing selection.
    setThreeWorlds(std::nullopt);
    EXPECT_EQ(worldList().selection, std::nullopt);
    EXPECT_FALSE(picker.worldIsSelected());

    // Showing the window again is an opening with three worlds and none selected, so world 0 is
    // selected.
    window->hide();
    window->show();
    EXPECT_EQ(worldList().selection, 0);
    EXPECT_EQ(selectedTableRow(*picker.tableView()), 0);
    EXPECT_TRUE(child<QPushButton>(picker, u"connectButton"_s).isEnabled());
}

// The picker shows each state's selection without dispatching one of its own: a selection past
// the end stays in the store as it was, and shows as no row and no world.
TEST_F(WorldPickerTest, ASelectionFromTheStoreIsShownWithoutDispatching)
{
    struct Case {
        const char* what;
        std::optional<int> selection;
        std::optional<int> row;
    };
    setThreeWorlds(std::nullopt);
    WorldPickerViewController& picker = showPicker();
    QTableView& table = *picker.tableView();
    // Both selections past the end, 5 and 3, stay in the store as they are, but show no row and
    // disable Connect and Remove.
    for (const Case& c : {
             Case{"the last row", 2, 2},
             Case{"past the end", 5, std::nullopt},
             Case{"the first row", 0, 0},
             Case{"none", std::nullopt, std::nullopt},
             Case{"just past the end", 3, std::nullopt},
         }) {
        SCOPED_TRACE(c.what);
        store().dispatch(SelectWorldAction{c.selection});
        EXPECT_EQ(worldList().selection, c.selection);
        EXPECT_EQ(selectedTableRow(table), c.row);
        EXPECT_EQ(picker.worldIsSelected(), c.row.has_value());
        EXPECT_EQ(child<QPushButton>(picker, u"connectButton"_s).isEnabled(), c.row.has_value());
        EXPECT_EQ(child<QPushButton>(picker, u"removeButton"_s).isEnabled(), c.row.has_value());
    }
}

TEST_F(WorldPickerTest, ThePlayersSelectionIsDispatched)
{
    setThreeWorlds(std::nullopt);
    WorldPickerViewController& picker = showPicker();
    QTableView& table = *picker.tableView();
    // A selection made in the table is dispatched; clearing it dispatches nullopt.
    table.selectRow(2);
    EXPECT_EQ(worldList().selection, 2);
    EXPECT_EQ(picker.world(), worldList().items[2]);
    table.clearSelection();
    EXPECT_EQ(worldList().selection, std::nullopt);
    EXPECT_FALSE(picker.worldIsSelected());
}

TEST_F(WorldPickerTest, RemovingTheLastSelectedWorldLeavesNoneSelectedAndUndoBringsItBack)
{
    setThreeWorlds(2);
    WorldPickerViewController& picker = showPicker();
    const std::shared_ptr<World> copper = worldList().items[2];

    // Removing the third of three keeps selection 2, which now points past the end of two worlds
    // and shows as no row.
    child<QPushButton>(picker, u"removeButton"_s).click();
    EXPECT_EQ(names(), (std::vector<QString>{u"Amber"_s, u"Brass"_s}));
    EXPECT_EQ(worldList().selection, 2) << "the selection is kept";
    EXPECT_EQ(selectedTableRow(*picker.tableView()), std::nullopt);
    EXPECT_FALSE(picker.worldIsSelected());
    EXPECT_EQ(undoManager().undoMenuItemTitle(), u"Undo Delete World"_s);

    // Undo brings back the same shared world object at index 2, and its row is selected again.
    undoManager().undo();
    ASSERT_EQ(worldList().items.size(), 3u);
    EXPECT_EQ(worldList().items[2], copper) << "the same world comes back";
    EXPECT_EQ(selectedTableRow(*picker.tableView()), 2);
    undoManager().redo();
    EXPECT_EQ(names(), (std::vector<QString>{u"Amber"_s, u"Brass"_s}));
}

TEST_F(WorldPickerTest, EditDeleteAndTheDeleteKeyRemoveTheSelectedRowOnly)
{
    // Here the picker is shown before the worlds are set, so no world is selected.
    WorldPickerViewController& picker = showPicker();
    setThreeWorlds(std::nullopt);
    QAction* remove = menuItem(*window, u"Edit"_s, u"Delete"_s);
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(picker.canDelete());
    remove->trigger();
    EXPECT_EQ(worldList().items.size(), 3u) << "nothing selected, nothing removed";

    const std::shared_ptr<World> amber = worldList().items[0];
    picker.tableView()->selectRow(0);
    EXPECT_TRUE(picker.canDelete());
    remove->trigger();
    EXPECT_EQ(names(), (std::vector<QString>{u"Brass"_s, u"Copper"_s}));
    EXPECT_EQ(undoManager().undoMenuItemTitle(), u"Undo Delete World"_s);
    undoManager().undo();
    EXPECT_EQ(worldList().items[0], amber);

    // After the undo the list is Amber, Brass, Copper again, so row 1 is Brass.
    picker.tableView()->selectRow(1);
    QTest::keyClick(picker.tableView(), Qt::Key_Delete);
    EXPECT_EQ(names(), (std::vector<QString>{u"Amber"_s, u"Copper"_s})) << "so does the Delete key";
}

TEST_F(WorldPickerTest, TheWizardsWorldGoesInBelowTheSelectionOrAtTheEnd)
{
    struct Case {
        const char* what;
        std::optional<int> selection;
        std::vector<QString> names;
        int row;
    };
    // The new world goes just below the selection, or at the end when none is selected; with Brass
    // (1) selected, Dune goes in at 2 and becomes the selection.
    for (const Case& c : {
             Case{"the second of three selected",
                  1,
                  {u"Amber"_s, u"Brass"_s, u"Dune"_s, u"Copper"_s},
                  2},
             Case{"the last selected", 2, {u"Amber"_s, u"Brass"_s, u"Copper"_s, u"Dune"_s}, 3},
             Case{"none selected",
                  std::nullopt,
                  {u"Amber"_s, u"Brass"_s, u"Copper"_s, u"Dune"_s},
                  3},
         }) {
        SCOPED_TRACE(c.what);
        WorldPickerViewController& picker = showPicker();
        setThreeWorlds(c.selection);
        QPointer<WorldWizardViewController> wizard = picker.addWorld();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard, patienceMs));
        EXPECT_FALSE(child<QPushButton>(*wizard, u"doneButton"_s).isEnabled());
        // The padded name " Dune " is expected in the list as "Dune".
        typeWorld(*wizard, u" Dune "_s, u"dune.example.org"_s);
        ASSERT_TRUE(child<QPushButton>(*wizard, u"doneButton"_s).isEnabled());
        child<QPushButton>(*wizard, u"doneButton"_s).click();

        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(worldList().selection, c.row);
        EXPECT_EQ(selectedTableRow(*picker.tableView()), c.row);
        EXPECT_EQ(picker.world()->host(), u"dune.example.org"_s);
        EXPECT_EQ(undoManager().undoMenuItemTitle(), u"Undo New World"_s);
        // QPointer turns null once the wizard is deleted after Done.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !wizard; }, patienceMs)) << "the wizard goes";
        // Undo takes Dune out again before the next case sets the worlds anew.
        undoManager().undo();
        EXPECT_EQ(worldList().items.size(), 3u);
    }
}

TEST_F(WorldPickerTest, CancellingAWizardAddsNothingAndRecordsNoUndo)
{
    setThreeWorlds(1);
    WorldPickerViewController& picker = showPicker();
    const int changes = undoManager().changeCount();

    // Two wizards open at once, each with its own draft world; the first is cancelled by its
    // button and the second by Escape.
    QPointer<WorldWizardViewController> first = picker.addWorld();
    QPointer<WorldWizardViewController> second = picker.addWorld();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second, patienceMs));
    EXPECT_TRUE(first->isVisible()) << "each Add has a wizard of its own";
    typeWorld(*first, u"Dune"_s, u"dune.example.org"_s);
    child<QPushButton>(*first, u"cancelButton"_s).click();
    typeWorld(*second, u"Ember"_s, u"ember.example.org"_s);
    second->activateWindow();
    ASSERT_TRUE(waitUntilActive(*second, patienceMs)) << "Escape goes to the active one";
    QTest::keyClick(&child<QLineEdit>(*second, u"hostField"_s), Qt::Key_Escape);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !first && !second; }, patienceMs));
    EXPECT_EQ(names(), (std::vector<QString>{u"Amber"_s, u"Brass"_s, u"Copper"_s}));
    // The change count is unchanged, so neither wizard left anything to undo.
    EXPECT_EQ(undoManager().changeCount(), changes);
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(WorldPickerTest, TheWizardRefusesABadPortAndSplitsAPastedAddress)
{
    WorldPickerViewController& picker = showPicker();
    WorldWizardViewController& wizard = *picker.addWorld();
    auto& host = child<QLineEdit>(wizard, u"hostField"_s);
    auto& port = child<QLineEdit>(wizard, u"portField"_s);
    auto& problem = child<QLabel>(wizard, u"portProblem"_s);
    auto& done = child<QPushButton>(wizard, u"doneButton"_s);
    // A new world's port field starts at 23.
    EXPECT_EQ(port.text(), u"23"_s);

    ASSERT_TRUE(waitUntilActive(wizard, patienceMs)) << "Tab moves in the active one";
    QTest::keyClicks(&child<QLineEdit>(wizard, u"nameField"_s), u"Dune"_s);
    host.setFocus();
    // The port is taken from a typed address at once, but the host field keeps the whole text
    // until focus leaves it.
    QTest::keyClicks(&host, u"telnet://dune.example.org:7777"_s);
    EXPECT_EQ(host.text(), u"telnet://dune.example.org:7777"_s) << "typed whole, taken whole";
    EXPECT_EQ(port.text(), u"23"_s);
    EXPECT_EQ(wizard.controller().world()->port(), 7777u);
    QTest::keyClick(&host, Qt::Key_Tab);
    EXPECT_EQ(host.text(), u"dune.example.org"_s) << "split as the player leaves the field";
    EXPECT_EQ(port.text(), u"7777"_s);
    EXPECT_EQ(wizard.controller().world()->port(), 7777u);
    EXPECT_TRUE(done.isEnabled());

    port.selectAll();
    // 70000 is above the highest port, 65535, so the problem label shows, Done is disabled and the
    // world keeps 7777.
    port.insert(u"70000"_s);
    EXPECT_FALSE(problem.isHidden());
    EXPECT_TRUE(problem.text().contains(u"65535"_s));
    EXPECT_FALSE(done.isEnabled());
    EXPECT_EQ(wizard.controller().world()->port(), 7777u) << "the refused port is not taken";

    // Backspace leaves 7000, which is accepted straight away.
    QTest::keyClick(&port, Qt::Key_Backspace);
    EXPECT_TRUE(problem.isHidden());
    EXPECT_TRUE(done.isEnabled());
    EXPECT_EQ(wizard.controller().world()->port(), 7000u);
}

TEST_F(WorldPickerTest, DoubleClickOpensAnUntitledCopyAndConnects)
{
    ScriptedServer server;
    store().dispatch(SetWorldsAction{{worldNamed(u"Castle"_s, u"127.0.0.1"_s, server.port())}});
    WorldPickerViewController& picker = showPicker();
    QTableView& table = *picker.tableView();
    const QRect cell = table.visualRect(table.model()->index(0, 0));
    // A single click first, then the double-click on the same cell.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());

    ASSERT_EQ(delegate.documents().size(), 1u);
    DesktopDocument& document = *delegate.documents().front();
    EXPECT_EQ(document.window().windowTitle(), u"Untitled[*]"_s);
    // The opened document has its own World object, not the one in the list, and it connects to
    // the scripted server.
    const std::shared_ptr<World>& opened = document.world().document()->world();
    EXPECT_EQ(opened->name(), u"Castle"_s);
    EXPECT_NE(opened, worldList().items[0]) << "the document has a world of its own";
    EXPECT_TRUE(server.waitForConnections(1));

    picker.tableView()->setFocus();
    // Return on the table opens the same world again, as "Untitled 2".
    QTest::keyClick(picker.tableView(), Qt::Key_Return);
    EXPECT_EQ(delegate.documents().size(), 2u) << "Return opens it again";
    EXPECT_EQ(delegate.documents().back()->window().windowTitle(), u"Untitled 2[*]"_s);
}

// A document opened from the picker edits a world of its own: what it does, once given up,
// reaches neither the list nor the preferences file.
TEST_F(WorldPickerTest, EditsInAnOpenedWorldThatAreNotSavedLeaveThePickersWorldAlone)
{
    ScriptedServer server;
    auto castle = worldNamed(u"Castle"_s, u"127.0.0.1"_s, server.port());
    auto greet = std::make_shared<Trigger>();
    greet->setName(u"greet"_s);
    castle->triggerMan().objects.push_back(greet);
    store().dispatch(SetWorldsAction{{castle}});
    store().dispatch(SelectWorldAction{0});
    // The preferences are saved and read back before the document opens, so the file can be
    // compared byte for byte afterwards.
    delegate.context().savePreferences();
    const QString preferencesPath = PreferencesFiles::inFolder(folder.path()).currentPath;
    QFile preferences(preferencesPath);
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    const QByteArray before = preferences.readAll();
    preferences.close();

    WorldPickerViewController& picker = showPicker();
    child<QPushButton>(picker, u"connectButton"_s).click();
    ASSERT_EQ(delegate.documents().size(), 1u);
    DesktopDocument& document = *delegate.documents().front();
    ReactionsStore& reactions = document.world().document()->store();
    const std::shared_ptr<Trigger> opened = reactions.state()->triggerList.items.at(0);
    // The trigger is renamed and a new one inserted only in the document's own store, which marks
    // the window modified.
    reactions.dispatch(TriggerAction::rename(opened->objectID(), u"wave"_s));
    reactions.dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});
    EXPECT_TRUE(document.window().isWindowModified());

    bool asked = false;
    // The answer is scheduled before closing, since the question is asked while closeForGood runs;
    // Discard gives up the edits.
    answerSaveQuestion(QMessageBox::Discard, &asked);
    document.window().closeForGood();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.documents().empty(); }, patienceMs));

    // The list's world keeps its single original trigger under its old name, and saving again
    // writes the same bytes.
    EXPECT_EQ(castle->triggerMan().objects, std::vector<std::shared_ptr<Trigger>>{greet});
    EXPECT_EQ(greet->name(), u"greet"_s);
    delegate.context().savePreferences();
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    EXPECT_EQ(preferences.readAll(), before);
}

TEST_F(WorldPickerTest, EveryControlIsNamedAndNoAccessKeyAnswersTwice)
{
    setThreeWorlds(0);
    WorldPickerViewController& picker = showPicker();
    // mnemonicClashes lists access keys that more than one control in the window answers to.
    EXPECT_EQ(focusableWithoutAccessibleName(*window), QStringList());
    EXPECT_EQ(mnemonicClashes(*window), QStringList());
    WorldWizardViewController* wizard = picker.addWorld();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard, patienceMs));
    EXPECT_EQ(focusableWithoutAccessibleName(*wizard), QStringList());
}

} // namespace
