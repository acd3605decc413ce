/*
 * Tests the trigger and macro table models against an undoable reactions store. The fixture binds
 * the model to the store and subscribes it, so every dispatched state reaches showRecords. It then
 * dispatches the three triggers a, b and c. Each test edits through the model or dispatches
 * directly to the store. It then checks the rows, the Qt model signals, the store's records and
 * the last undo name. Drags go out through mimeData and come back through dropMimeData, so one
 * model's drag can be dropped on a second model bound to its own store.
 */
#include "QtPrinters.h"
#include "UndoableReactionsStore.h"
#include "state/EventsPasteboard.h"
#include "state/MacroTableModel.h"
#include "state/TriggerTableModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A trigger list of three, shown by a model that follows every state.
class TriggerTableModelTest : public testing::Test {
protected:
    TriggerTableModelTest()
    {
        qtTestApplication();
        // Edits made through the model, such as setData or moveRecord, go to this store and come
        // back to the rows through the subscription below.
        model.setStore(&reactions.store);
        reactions.store.subscribe(
            [this](const ReactionsState& state) { model.showRecords(state.triggerList.items); });
        // Three triggers a, b and c, so row 1 is b in the tests below.
        reactions.store.dispatch(SetTriggersAction{triggersNamed({u"a"_s, u"b"_s, u"c"_s})});
    }

    QString cell(int row, int column) const
    {
        // Display text of one cell, read with the default role.
        return model.data(model.index(row, column)).toString();
    }

    std::unique_ptr<QMimeData> dragOf(int row) const
    {
        // The caller owns the QMimeData that mimeData returns; a null result means the model
        // refused to drag that row, as the stale case below shows.
        return std::unique_ptr<QMimeData>(model.mimeData({model.index(row, 0)}));
    }

    // Declared before model, so it is built first and destroyed last, and the model's store
    // pointer never outlives it.
    UndoableReactionsStore reactions;
    TriggerTableModel model;
};

// Column 0 holds the name and the check box; columns 1 and 2 show the values that triggersNamed
// gave b, here Output and silent.
TEST_F(TriggerTableModelTest, ShowsEachTriggerInThreeColumns)
{
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(cell(1, 0), u"b"_s);
    EXPECT_EQ(cell(1, 1), u"Output"_s);
    EXPECT_EQ(cell(1, 2), u"silent"_s);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).value<Qt::CheckState>(),
              Qt::Checked);
}

TEST_F(TriggerTableModelTest, TheCheckBoxDisablesTheTriggerUndoably)
{
    // b is taken before the edit; the check below reads the same object and finds it disabled, so
    // the edit reached the shared trigger itself.
    const auto b = reactions.triggers()[1];
    ASSERT_TRUE(model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(reactions.lastUndoName(), u"Disable Trigger"_s);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).value<Qt::CheckState>(),
              Qt::Unchecked);

    // A view that clears a cell sends an empty value: no edit.
    EXPECT_FALSE(model.setData(model.index(1, 0), QVariant(), Qt::CheckStateRole));
    // Still disabled: the refused empty value did not toggle the trigger back.
    EXPECT_FALSE(b->enabled());
}

TEST_F(TriggerTableModelTest, ARenameRepaintsTheRowWithoutAReset)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The rename goes straight to the store, not through the model. It must still reach the view
    // as one dataChanged spanning columns 0 to 2 of row 2, with no reset.
    reactions.store.dispatch(TriggerAction::rename(reactions.triggers()[2]->objectID(), u"z"_s));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), model.index(2, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), model.index(2, 2));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(cell(2, 0), u"z"_s);
}

TEST_F(TriggerTableModelTest, NewDeleteAndMoveChangeOnlyTheirRows)
{
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // insertNewRecord puts the new trigger at row 0. Removing row 0 then leaves a, b, c. Moving
    // row 0 to 3, below the last of three rows, gives b, c, a. Each step gives one signal of its
    // own kind.
    model.insertNewRecord();
    EXPECT_EQ(reactions.lastUndoName(), u"New Trigger"_s);
    EXPECT_EQ(cell(0, 0), u"<new trigger>"_s);
    model.removeRecord(0);
    EXPECT_EQ(reactions.lastUndoName(), u"Delete Trigger"_s);
    model.moveRecord(0, 3);
    EXPECT_EQ(reactions.lastUndoName(), u"Move Trigger"_s);

    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(TriggerTableModelTest, DropsReorderFromTheOwnListAndCopyFromElsewhere)
{
    // One drag and drop: the row dragged, how it is dropped, the row dropped at (-1 for the empty
    // space past the last row), whether it is accepted, the names after it and the undo name it
    // records.
    struct Case {
        const char* label;
        int draggedRow;
        Qt::DropAction action;
        int dropRow;
        bool accepted;
        QStringList names;
        const char* undoName; // nullptr: nothing recorded
    };
    const Case cases[] = {
        {"the first row below the last",
         0,
         Qt::MoveAction,
         3,
         true,
         {u"b"_s, u"c"_s, u"a"_s},
         "Move Trigger"},
        {"the first row onto the end of the view",
         0,
         Qt::MoveAction,
         -1,
         true,
         {u"b"_s, u"c"_s, u"a"_s},
         "Move Trigger"},
        {"the last row to the top",
         2,
         Qt::MoveAction,
         0,
         true,
         {u"c"_s, u"a"_s, u"b"_s},
         "Move Trigger"},
        {"a row just above itself", 1, Qt::MoveAction, 1, true, {u"a"_s, u"b"_s, u"c"_s}, nullptr},
        {"a row just below itself", 1, Qt::MoveAction, 2, true, {u"a"_s, u"b"_s, u"c"_s}, nullptr},
        {"a copy between the first rows",
         2,
         Qt::CopyAction,
         1,
         true,
         {u"a"_s, u"c"_s, u"b"_s, u"c"_s},
         "New Trigger"},
    };
    // Each case gets its own store and model, so one drop cannot change the next case's rows or
    // undo history.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        UndoableReactionsStore fresh;
        TriggerTableModel table;
        table.setStore(&fresh.store);
        fresh.store.subscribe(
            [&](const ReactionsState& state) { table.showRecords(state.triggerList.items); });
        fresh.store.dispatch(SetTriggersAction{triggersNamed({u"a"_s, u"b"_s, u"c"_s})});
        // Kept to tell the original from the copy after a CopyAction.
        const auto dragged = fresh.triggers()[static_cast<std::size_t>(testCase.draggedRow)];
        const std::unique_ptr<QMimeData> data(
            table.mimeData({table.index(testCase.draggedRow, 1)}));
        ASSERT_TRUE(data);

        // Traced: dragging row 2 (c) to row 0 gives c, a, b. Dropping row 1 at 1 or 2 keeps a, b,
        // c, is still accepted and records no undo step. Copying row 2 to row 1 gives a, c, b, c.
        EXPECT_EQ(table.dropMimeData(data.get(), testCase.action, testCase.dropRow, 0, {}),
                  testCase.accepted);
        EXPECT_EQ(fresh.triggerNames(), testCase.names);
        EXPECT_EQ(fresh.lastUndoName(),
                  testCase.undoName ? QString::fromUtf8(testCase.undoName) : QString());
        // The copy at row 1 gets a new ID, and the original pointer moves down from row 2 to row
        // 3.
        if (testCase.action == Qt::CopyAction) {
            EXPECT_NE(fresh.triggers()[1]->objectID(), dragged->objectID());
            EXPECT_EQ(fresh.triggers()[3], dragged);
        }
    }
}

TEST_F(TriggerTableModelTest, RefusedDropsChangeNothing)
{
    // Every refused drop must leave the trigger list as it was and record nothing, so canUndo
    // stays false.
    const auto refused = [this](std::unique_ptr<QMimeData> data, Qt::DropAction action) {
        const auto before = reactions.triggers();
        EXPECT_FALSE(model.dropMimeData(data.get(), action, 1, 0, {}));
        EXPECT_EQ(reactions.triggers(), before);
        EXPECT_FALSE(reactions.undoManager.canUndo());
    };
    auto notXml = std::make_unique<QMimeData>();
    // Bytes under the trigger type that are not a record's text.
    notXml->setData(EventsPasteboard::triggerType(), "hp <");
    refused(std::move(notXml), Qt::CopyAction);

    Macro macro;
    // A macro's drag carries the macro type, which the trigger table refuses.
    refused(EventsPasteboard::dragData(macro, EventsPasteboard::macroType(), 0), Qt::CopyAction);

    auto macroAsTrigger = std::make_unique<QMimeData>();
    // A macro's text labelled as a trigger is refused as well.
    macroAsTrigger->setData(EventsPasteboard::triggerType(),
                            EventsPasteboard::recordText(macro).toUtf8());
    refused(std::move(macroAsTrigger), Qt::CopyAction);

    auto noRow = std::make_unique<QMimeData>();
    // Text set by hand carries no dragged row, so a MoveAction has no source row and is refused.
    noRow->setData(EventsPasteboard::triggerType(),
                   EventsPasteboard::recordText(*reactions.triggers()[0]).toUtf8());
    refused(std::move(noRow), Qt::MoveAction);
    EXPECT_FALSE(model.dropMimeData(nullptr, Qt::CopyAction, 1, 0, {}));
}

TEST_F(TriggerTableModelTest, WithoutAStoreADropIsAcceptedWithoutEffect)
{
    const auto data = dragOf(0);
    ASSERT_TRUE(data);
    TriggerTableModel storeless;
    // With no store, both drops are accepted but dispatch nowhere, so the fixture's store keeps a,
    // b, c.
    EXPECT_TRUE(storeless.dropMimeData(data.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_TRUE(storeless.dropMimeData(data.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(reactions.triggerNames(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

TEST_F(TriggerTableModelTest, OnlyARecordTheStoreHoldsCanBeDragged)
{
    const auto data = dragOf(1);
    ASSERT_TRUE(data);
    EXPECT_EQ(EventsPasteboard::draggedRow(*data), 1);
    EXPECT_TRUE(data->hasFormat(EventsPasteboard::triggerType()));

    // A row still shown after the store dropped its record (between a dispatch and its state).
    TriggerTableModel stale;
    stale.setStore(&reactions.store);
    // A trigger the store never held is shown directly, so mimeData finds no matching record and
    // returns null.
    stale.showRecords(triggersNamed({u"gone"_s}));
    EXPECT_EQ(std::unique_ptr<QMimeData>(stale.mimeData({stale.index(0, 0)})), nullptr);
}

TEST(MacroTableModel, TogglesMovesAndMarksMacros)
{
    qtTestApplication();
    UndoableReactionsStore reactions;
    MacroTableModel model;
    model.setStore(&reactions.store);
    reactions.store.subscribe(
        [&](const ReactionsState& state) { model.showRecords(state.macroList.items); });
    auto save = std::make_shared<Macro>();
    save->setHotKey(HotKey::fromDescription(u"control-s"_s));
    auto plain = std::make_shared<Macro>();
    plain->setHotKey(HotKey::fromDescription(u"F2"_s));
    reactions.store.dispatch(SetMacrosAction{{save, plain}});

    // Column 1 shows the hot key, marked when the menu uses it, with a tool tip naming the clash.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), u"control-s (menu)"_s);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::ToolTipRole).toString(),
              u"Hotkey 'control-s' is used by the menu"_s);
    // F2 gets no tool tip: data returns an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::ToolTipRole).isValid());

    model.toggleRecordEnabled(1);
    // Row 1 is plain, so the toggle disables the shared macro object itself.
    EXPECT_FALSE(plain->enabled());
    EXPECT_EQ(reactions.lastUndoName(), u"Disable Macro"_s);
    // Moving row 1 to row 0 puts plain first, ahead of save.
    model.moveRecord(1, 0);
    EXPECT_EQ(reactions.lastUndoName(), u"Move Macro"_s);
    EXPECT_EQ(reactions.macros().front(), plain);
    // The new macro goes in at row 0, ahead of plain.
    model.insertNewRecord();
    EXPECT_EQ(reactions.lastUndoName(), u"New Macro"_s);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), u"<new macro>"_s);
}

} // namespace
