/*
 * Drives an EventsViewController over an UndoableReactionsStore that holds triggers a, b and c and
 * the macro save. It checks that the trigger and macro tables follow the store's state, and that
 * clicks, keys and drops become dispatched actions with undo names. Selection, order and enabled
 * state are read back from the store's state and compared with the rows shown. The view follows
 * the store only while it is shown, so each test shows it first.
 */
#include "AccessibleNames.h"
#include "QtPrinters.h"
#include "UndoableReactionsStore.h"
#include "state/EventsPasteboard.h"
#include "views/eventsWindow/EventsTableView.h"
#include "views/eventsWindow/EventsViewController.h"
#include "views/eventsWindow/MacrosTabController.h"
#include "views/eventsWindow/TriggersTabController.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The list side of an events window on screen, over a store of three triggers and one macro.
class EventsListsTest : public testing::Test {
protected:
    // Seeds the store and lets one event loop turn finish the queued work. It then clears undo, so
    // the tests see only their own steps.
    EventsListsTest()
    {
        reactions.store.dispatch(SetTriggersAction{triggersNamed({u"a"_s, u"b"_s, u"c"_s})});
        auto macro = std::make_shared<Macro>();
        macro->setName(u"save"_s);
        macro->setHotKey(HotKey::fromDescription(u"control-s"_s));
        reactions.store.dispatch(SetMacrosAction{{macro}});
        endEventLoopTurn();
        reactions.undoManager.removeAllActions();
        // The store is attached after seeding; the view is not shown yet.
        view.setStore(&reactions.store);
        view.resize(500, 400);
    }

    void showView()
    {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.activateWindow();
        // Also sets the active window directly, so focus and key clicks land even where the
        // platform does not activate the window.
        QApplication::setActiveWindow(&view);
    }

    TriggersTabController& triggersTab() { return view.triggersTabController(); }
    EventsTableView& triggersTable() { return *triggersTab().tableView(); }
    QAbstractItemModel& shownTriggers() { return *triggersTable().model(); }

    // The row selected in the table's own model. Under a filter this is the filtered row, unlike
    // stateSelection.
    std::optional<int> shownSelectedRow()
    {
        const QModelIndexList rows = triggersTable().selectionModel()->selectedRows();
        if (rows.isEmpty())
            return std::nullopt;
        return rows.front().row();
    }

    // The selection held in the store, as an index into the whole list.
    std::optional<int> stateSelection() const { return reactions.state().triggerList.selection; }

    UndoableReactionsStore reactions;
    EventsViewController view;
};

TEST_F(EventsListsTest, ShowsTheStatesSelectionWithoutDispatchingOne)
{
    reactions.store.dispatch(SelectTriggerAction{1});
    // Records the selections dispatched so far; showing the view and following the state must add
    // none.
    const int before = reactions.selectionsDispatched;
    showView();
    EXPECT_EQ(shownSelectedRow(), 1);
    reactions.store.dispatch(SelectTriggerAction{2});
    EXPECT_EQ(shownSelectedRow(), 2);
    reactions.store.dispatch(SelectTriggerAction{std::nullopt});
    EXPECT_EQ(shownSelectedRow(), std::nullopt);
    EXPECT_EQ(reactions.selectionsDispatched, before + 2) << "only the test's own";
}

TEST_F(EventsListsTest, APlayersSelectionIsDispatched)
{
    showView();
    ASSERT_EQ(QApplication::focusWidget(), &triggersTable()) << "the list takes the focus";
    // Clicks column 1 of row 2, away from the check box in column 0.
    QTest::mouseClick(triggersTable().viewport(), Qt::LeftButton, {},
                      triggersTable().visualRect(shownTriggers().index(2, 1)).center());
    EXPECT_EQ(stateSelection(), 2);
    QTest::keyClick(&triggersTable(), Qt::Key_Up);
    EXPECT_EQ(stateSelection(), 1);
    triggersTable().clearSelection();
    EXPECT_EQ(stateSelection(), std::nullopt);
}

TEST_F(EventsListsTest, NewInsertsAtTheTopAndKeepsTheSelectedNumber)
{
    reactions.store.dispatch(SelectTriggerAction{1});
    showView();
    EXPECT_EQ(view.newItemTitle(), u"New Trigger"_s);
    view.newItem();
    // The new trigger goes to row 0, so the selection stays at number 1, which now holds a rather
    // than b.
    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"<new trigger>"_s, u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(reactions.lastUndoName(), u"New Trigger"_s);
    EXPECT_EQ(stateSelection(), 1);
    EXPECT_EQ(shownSelectedRow(), 1);
    EXPECT_EQ(shownTriggers().index(1, 0).data().toString(), u"a"_s);
}

TEST_F(EventsListsTest, TheNewCommandAndTheFocusFollowTheTab)
{
    showView();
    QSignalSpy tabChanged(&view, &EventsViewController::currentTabChanged);
    view.setCurrentTab(EventsViewController::macrosTab);
    EXPECT_EQ(tabChanged.count(), 1);
    EXPECT_EQ(view.currentTab(), EventsViewController::macrosTab);
    EXPECT_EQ(view.newItemTitle(), u"New Macro"_s);
    EXPECT_EQ(view.listFocusWidget(), view.macrosTabController().tableView());
    view.newItem();
    EXPECT_EQ(reactions.macros().front()->name(), u"<new macro>"_s);
    EXPECT_EQ(reactions.lastUndoName(), u"New Macro"_s);
    EXPECT_EQ(reactions.triggers().size(), 3u);
}

TEST_F(EventsListsTest, DeleteNeedsASelectedRowAndActsOnlyInTheTable)
{
    showView();
    EXPECT_FALSE(view.canDelete());
    // With nothing selected, neither the command nor the Delete key removes anything.
    view.deleteSelection();
    QTest::keyClick(&triggersTable(), Qt::Key_Delete);
    EXPECT_EQ(reactions.triggers().size(), 3u);

    reactions.store.dispatch(SelectTriggerAction{1});
    EXPECT_TRUE(view.canDelete());
    QLineEdit& filter = *triggersTab().filterField();
    filter.setFocus();
    filter.setText(u"x"_s);
    filter.setCursorPosition(0);
    // With the cursor at 0, Delete removes the x in the field instead of the selected trigger.
    QTest::keyClick(&filter, Qt::Key_Delete);
    EXPECT_EQ(filter.text(), QString()) << "a text field deletes text";
    EXPECT_EQ(reactions.triggers().size(), 3u);

    QTest::keyClick(&triggersTable(), Qt::Key_Delete);
    // Delete in the table removes b, the trigger selected at row 1.
    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"a"_s, u"c"_s}));
    EXPECT_EQ(reactions.lastUndoName(), u"Delete Trigger"_s);
}

TEST_F(EventsListsTest, ClickingACheckBoxDisablesItsTrigger)
{
    showView();
    const QModelIndex index = shownTriggers().index(1, 0);
    // Builds the style option the view uses for the row, so the style reports the rectangle of the
    // check indicator. Clicking its centre hits the box rather than the text.
    QStyleOptionViewItem option;
    option.initFrom(&triggersTable());
    option.rect = triggersTable().visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect checkBox = triggersTable().style()->subElementRect(
        QStyle::SE_ItemViewItemCheckIndicator, &option, &triggersTable());
    QTest::mouseClick(triggersTable().viewport(), Qt::LeftButton, {}, checkBox.center());

    EXPECT_FALSE(reactions.triggers()[1]->enabled());
    EXPECT_EQ(reactions.lastUndoName(), u"Disable Trigger"_s);
    EXPECT_EQ(index.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

TEST_F(EventsListsTest, KeysToggleAndMoveTheSelectedRow)
{
    reactions.store.dispatch(SelectTriggerAction{0});
    showView();
    const auto a = reactions.triggers()[0];
    QTest::keyClick(&triggersTable(), Qt::Key_Space);
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(reactions.lastUndoName(), u"Disable Trigger"_s);
    EXPECT_EQ(shownTriggers().index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(),
              Qt::Unchecked);

    // Alt+Down moves a one row down, and the selection follows it to row 1.
    QTest::keyClick(&triggersTable(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    EXPECT_EQ(reactions.lastUndoName(), u"Move Trigger"_s);
    EXPECT_EQ(stateSelection(), 1);
    EXPECT_EQ(shownSelectedRow(), 1);

    // Two presses of Alt+Up from row 1: the first reaches row 0, and the second changes nothing.
    QTest::keyClick(&triggersTable(), Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(&triggersTable(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"a"_s, u"b"_s, u"c"_s}))
        << "the top row goes no higher";
    EXPECT_EQ(stateSelection(), 0);
}

TEST_F(EventsListsTest, AFilteredSelectionIsTheRowOfTheWholeList)
{
    reactions.triggers()[2]->setReply(u"eat bread"_s);
    showView();
    // The filter matches the reply regardless of case, which leaves only c.
    QTest::keyClicks(triggersTab().filterField(), u"BREAD"_s);
    ASSERT_EQ(shownTriggers().rowCount(), 1);
    EXPECT_EQ(shownTriggers().index(0, 0).data().toString(), u"c"_s);
    // Dragging is off while a filter is set, and on again once the filter is cleared.
    EXPECT_FALSE(triggersTable().dragEnabled());
    EXPECT_FALSE(triggersTable().acceptDrops());

    triggersTable().setFocus();
    QTest::mouseClick(triggersTable().viewport(), Qt::LeftButton, {},
                      triggersTable().visualRect(shownTriggers().index(0, 1)).center());
    // Row 0 of the filtered list maps to index 2 in the store.
    EXPECT_EQ(stateSelection(), 2);
    QTest::keyClick(&triggersTable(), Qt::Key_Delete);
    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"a"_s, u"b"_s}));

    // The store's selection is changed while the filter still hides rows. Once the filter is
    // cleared, the table shows that selection.
    reactions.store.dispatch(SelectTriggerAction{1});
    triggersTab().filterField()->clear();
    EXPECT_EQ(shownTriggers().rowCount(), 2);
    EXPECT_EQ(shownSelectedRow(), 1);
    EXPECT_TRUE(triggersTable().dragEnabled());
}

TEST_F(EventsListsTest, ADropFromAnotherWindowInsertsACopy)
{
    UndoableReactionsStore world;
    EventsViewController worldView;
    worldView.setStore(&world.store);
    world.store.dispatch(SetTriggersAction{triggersNamed({u"x"_s, u"y"_s})});
    showView();
    worldView.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&worldView));

    const auto dragged = reactions.triggers()[1];
    const std::unique_ptr<QMimeData> data(shownTriggers().mimeData({shownTriggers().index(1, 0)}));
    ASSERT_TRUE(data);
    QAbstractItemModel& worldTriggers = *worldView.triggersTabController().tableView()->model();
    // Dropping at row 1 in the other window inserts a copy of b there with a new objectID and the
    // undo name New Trigger. The source list does not change.
    EXPECT_TRUE(worldTriggers.dropMimeData(data.get(), Qt::CopyAction, 1, 0, {}));

    EXPECT_EQ(world.triggerNames(), (QStringList{u"x"_s, u"b"_s, u"y"_s}));
    EXPECT_NE(world.triggers()[1]->objectID(), dragged->objectID());
    EXPECT_EQ(world.lastUndoName(), u"New Trigger"_s);
    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(worldTriggers.index(1, 0).data().toString(), u"b"_s);

    auto macroData = std::make_unique<QMimeData>();
    // A macro record under the trigger MIME type is refused, so the world keeps three triggers.
    macroData->setData(EventsPasteboard::triggerType(),
                       EventsPasteboard::recordText(*reactions.macros().front()).toUtf8());
    EXPECT_FALSE(worldTriggers.dropMimeData(macroData.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_EQ(world.triggers().size(), 3u);
}

TEST_F(EventsListsTest, AReorderDragMovesTheFirstRowToTheEnd)
{
    showView();
    const std::unique_ptr<QMimeData> data(
        shownTriggers().mimeData({shownTriggers().index(0, 0), shownTriggers().index(1, 0)}));
    ASSERT_TRUE(data);
    // Row 3 is one past the last row, so the drop lands at the end of the list.
    EXPECT_TRUE(shownTriggers().dropMimeData(data.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    EXPECT_EQ(reactions.lastUndoName(), u"Move Trigger"_s);
}

TEST_F(EventsListsTest, TheMacroListMarksAKeyAMenuTakes)
{
    showView();
    view.setCurrentTab(EventsViewController::macrosTab);
    const QModelIndex key = view.macrosTabController().tableView()->model()->index(0, 1);
    // The macro's hotkey control-s is also taken by a menu, so the cell marks it and the tooltip
    // says so.
    EXPECT_EQ(key.data().toString(), u"control-s (menu)"_s);
    EXPECT_EQ(key.data(Qt::ToolTipRole).toString(), u"Hotkey 'control-s' is used by the menu"_s);
}

TEST_F(EventsListsTest, FollowsTheStoreOnlyWhileShown)
{
    showView();
    EXPECT_EQ(shownTriggers().rowCount(), 3);
    view.hide();
    // Hiding detaches the tab from the store and empties the table. Showing it again reattaches
    // the store and picks up the insert made while it was hidden.
    EXPECT_EQ(triggersTab().store(), nullptr);
    EXPECT_EQ(shownTriggers().rowCount(), 0);
    reactions.store.dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});
    showView();
    EXPECT_EQ(shownTriggers().rowCount(), 4);
}

TEST_F(EventsListsTest, EveryControlHasAnAccessibleName)
{
    showView();
    // Checked on each tab, since the macros tab brings its own controls.
    EXPECT_EQ(focusableWithoutAccessibleName(view), QStringList());
    view.setCurrentTab(EventsViewController::macrosTab);
    EXPECT_EQ(focusableWithoutAccessibleName(view), QStringList());
}

} // namespace
