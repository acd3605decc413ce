/*
 * Tests that a RecordListModel following a document store's trigger list reports each store edit
 * with the narrowest Qt model signal (insert, remove, move, reset, or nothing). It also checks
 * that each shown record's own change notification comes out as dataChanged at every row showing
 * that record. The fixture dispatches three triggers into the store, makes the model follow the
 * list through triggerList, and then clears the reset spy so each test starts from a quiet model.
 * QSignalSpy members record the model's signals, and names() reads the rows back as display text.
 * One test also runs QAbstractItemModelTester, with ModelTesterWarnings gathering its complaints.
 */
#include "state/RecordListModel.h"
#include "QtPrinters.h"
#include "worldDocument/Document.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Projection handed to follow(): it picks the trigger list out of the reactions state, so the
// model sees that list and nothing else of the state.
const ItemListState<Trigger>& triggerList(const ReactionsState& state)
{
    return state.triggerList;
}

// Builds a trigger with a name. The tests match rows to records by these names, so every record
// they create gets a distinct one.
std::shared_ptr<Trigger> trigger(const QString& name)
{
    auto made = std::make_shared<Trigger>();
    made->setName(name);
    return made;
}

// Collects what QAbstractItemModelTester finds wrong with a model while it lives.
class ModelTesterWarnings {
public:
    // Installs record as the process-wide message handler and keeps the previous handler for the
    // destructor. current() holds a single pointer, so a second live instance would take over the
    // messages, and its destructor would clear the pointer for both.
    ModelTesterWarnings()
        : m_previous(qInstallMessageHandler(&ModelTesterWarnings::record))
    {
        current() = this;
    }
    ~ModelTesterWarnings()
    {
        // Restores the earlier handler before clearing the pointer, so no message reaches record
        // after this object is gone.
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    // Copies are deleted because current() refers to this object's address.
    ModelTesterWarnings(const ModelTesterWarnings&) = delete;
    ModelTesterWarnings& operator=(const ModelTesterWarnings&) = delete;

    // Hands over the messages gathered since the last call and empties the list. Each edit's check
    // then sees only the warnings that edit caused.
    QStringList take() { return std::exchange(m_messages, {}); }

private:
    // A QtMessageHandler is a plain function pointer with no user data, so the static handler
    // reaches the live instance through this function-local static.
    static ModelTesterWarnings*& current()
    {
        static ModelTesterWarnings* warnings = nullptr;
        return warnings;
    }

    // Keeps only messages in the qt.modeltest category, which QAbstractItemModelTester logs to in
    // Warning mode. A null category is rejected before qstrcmp is called. Other messages are
    // dropped here and are not passed on to m_previous.
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (current() && context.category && qstrcmp(context.category, "qt.modeltest") == 0)
            current()->m_messages.append(message);
    }

    QStringList m_messages;
    QtMessageHandler m_previous;
};

class RecordListModelTest : public ::testing::Test {
protected:
    RecordListModelTest()
    {
        // The list is in the store before follow() runs, so the model starts with three rows. Any
        // reset that follow emits is cleared right after, so the first test's check for zero
        // resets counts only its own edit.
        document.store().dispatch(SetTriggersAction{{first, second, third}});
        model.follow(document.store(), &triggerList);
        reset.clear();
    }

    QStringList names() const
    {
        QStringList shown;
        // Reads each row's display data through the model's public interface, the way a view
        // would.
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.data(model.index(row)).toString();
        return shown;
    }

    std::shared_ptr<Trigger> first = trigger(u"first"_s);
    std::shared_ptr<Trigger> second = trigger(u"second"_s);
    std::shared_ptr<Trigger> third = trigger(u"third"_s);
    // Members are built in declaration order and destroyed in reverse. The model and the spies are
    // torn down before the document whose store the model follows.
    Document document;
    RecordListModel model;
    // The spies are built after the model and before the constructor body, so they record from the
    // start, including anything follow() emits.
    QSignalSpy inserted{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy removed{&model, &QAbstractItemModel::rowsRemoved};
    QSignalSpy moved{&model, &QAbstractItemModel::rowsMoved};
    QSignalSpy reset{&model, &QAbstractItemModel::modelReset};
    QSignalSpy changed{&model, &QAbstractItemModel::dataChanged};
};

TEST_F(RecordListModelTest, ShowsTheStoresListAndEachEditOfARecordInIt)
{
    EXPECT_EQ(names(), (QStringList{u"first"_s, u"second"_s, u"third"_s}));

    // The list stays equal: only the record's own notification tells of the edit.
    document.store().dispatch(TriggerAction::rename(second->objectID(), u"2nd"_s));
    EXPECT_EQ(names(), (QStringList{u"first"_s, u"2nd"_s, u"third"_s}));
    // Exactly one dataChanged, whose top-left index is row 1 where second sits. With no reset
    // alongside it, the rename was not reported as a rebuild of the list.
    ASSERT_EQ(changed.size(), 1);
    // front() is the first emission, and its first argument is the top-left QModelIndex.
    EXPECT_EQ(changed.front().front().value<QModelIndex>().row(), 1);
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(RecordListModelTest, ReportsInsertionsRemovalsAndMovesAsSuch)
{
    // One edit of the list, the rows expected after it, and the one structural signal it must
    // raise with its row arguments.
    struct Step {
        const char* name;
        ReactionsAction action;
        QStringList shown;
        QSignalSpy* signal;
        std::vector<int> arguments; // after the parent: first and last row, or the move's rows
    };
    const auto fourth = trigger(u"fourth"_s);
    // The steps run in order on the same model, each starting from the rows the previous one left.
    // For example, the move down starts from first, fourth, second, third: row 0 goes to
    // destination 3, counted before the move as Qt does, so first ends up ahead of third. The
    // remove then takes second from row 2. Setting a different list is told as a reset.
    const Step steps[] = {
        {"insert",
         InsertTriggerAction{fourth, 1, u"New Trigger"_s},
         {u"first"_s, u"fourth"_s, u"second"_s, u"third"_s},
         &inserted,
         {1, 1}},
        {"move down",
         MoveTriggerAction{0, 3, u"Move"_s},
         {u"fourth"_s, u"second"_s, u"first"_s, u"third"_s},
         &moved,
         {0, 0, 3}},
        {"move up",
         MoveTriggerAction{3, 0, u"Move"_s},
         {u"third"_s, u"fourth"_s, u"second"_s, u"first"_s},
         &moved,
         {3, 3, 0}},
        {"remove",
         RemoveTriggerAction{second->objectID(), u"Delete"_s},
         {u"third"_s, u"fourth"_s, u"first"_s},
         &removed,
         {2, 2}},
        {"replace", SetTriggersAction{{second, first}}, {u"second"_s, u"first"_s}, &reset, {}},
    };
    for (const Step& step : steps) {
        // dataChanged is not cleared or counted here: only the four structural signals take part
        // in the single-signal check.
        for (QSignalSpy* spy : {&inserted, &removed, &moved, &reset})
            spy->clear();
        document.store().dispatch(step.action);
        EXPECT_EQ(names(), step.shown) << step.name;
        ASSERT_EQ(step.signal->size(), 1) << step.name;
        const QList<QVariant> signal = step.signal->front();
        std::vector<int> rows;
        // Argument 0 is the parent index and is skipped. For rowsMoved, the destination parent is
        // a QModelIndex that fails canConvert<int>, which leaves start, end and destination row.
        for (qsizetype argument = 1; argument < signal.size(); ++argument)
            if (signal[argument].canConvert<int>())
                rows.push_back(signal[argument].toInt());
        EXPECT_EQ(rows, step.arguments) << step.name;
        // A total of one shows the expected signal came alone, with no extra reset or insert
        // alongside it.
        EXPECT_EQ(inserted.size() + removed.size() + moved.size() + reset.size(), 1) << step.name;
    }
}

// Each edit of the list is checked the way a view relies on it: what the model tells, that the
// model tester finds its signals consistent, and that every record shown (and no other) still
// reports its own changes at each of its rows.
TEST_F(RecordListModelTest, EveryEditOfTheListKeepsViewsAndRecordWatchesRight)
{
    // nothing stands for an edit that leaves the rows equal and must raise no structural signal.
    enum class Told { inserted, removed, moved, reset, nothing };
    struct Edit {
        const char* name;
        ReactionsAction action;
        QStringList shown;
        Told told;
        std::vector<int> arguments; // after the parent: first and last row, or the move's rows
    };
    const auto fourth = trigger(u"fourth"_s);
    const auto fifth = trigger(u"fifth"_s);
    // Traced in order: an insert index of 9 past the end appends fifth at row 4. Moving row 0 to
    // destination 5, the row count, puts fourth last. Inserting first again shows it in two rows,
    // and removing it by ID takes only row 0 and keeps row 4. An equal list raises nothing. Going
    // to an empty list is told as a removal of rows 0 to 1, and going from empty is told as an
    // insertion, not a reset.
    const Edit edits[] = {
        {"insert at the top",
         InsertTriggerAction{fourth, 0, u"New Trigger"_s},
         {u"fourth"_s, u"first"_s, u"second"_s, u"third"_s},
         Told::inserted,
         {0, 0}},
        {"insert at the end",
         InsertTriggerAction{fifth, 9, u"New Trigger"_s},
         {u"fourth"_s, u"first"_s, u"second"_s, u"third"_s, u"fifth"_s},
         Told::inserted,
         {4, 4}},
        {"move the top row below the last",
         MoveTriggerAction{0, 5, u"Move"_s},
         {u"first"_s, u"second"_s, u"third"_s, u"fifth"_s, u"fourth"_s},
         Told::moved,
         {0, 0, 5}},
        {"move the last row to the top",
         MoveTriggerAction{4, 0, u"Move"_s},
         {u"fourth"_s, u"first"_s, u"second"_s, u"third"_s, u"fifth"_s},
         Told::moved,
         {4, 4, 0}},
        {"move a row below its neighbour",
         MoveTriggerAction{1, 3, u"Move"_s},
         {u"fourth"_s, u"second"_s, u"first"_s, u"third"_s, u"fifth"_s},
         Told::moved,
         {1, 1, 3}},
        {"move a row up past two",
         MoveTriggerAction{3, 1, u"Move"_s},
         {u"fourth"_s, u"third"_s, u"second"_s, u"first"_s, u"fifth"_s},
         Told::moved,
         {3, 3, 1}},
        {"insert a record already shown",
         InsertTriggerAction{first, 0, u"New Trigger"_s},
         {u"first"_s, u"fourth"_s, u"third"_s, u"second"_s, u"first"_s, u"fifth"_s},
         Told::inserted,
         {0, 0}},
        {"remove one row of a record shown twice",
         RemoveTriggerAction{first->objectID(), u"Delete"_s},
         {u"fourth"_s, u"third"_s, u"second"_s, u"first"_s, u"fifth"_s},
         Told::removed,
         {0, 0}},
        {"remove from the middle",
         RemoveTriggerAction{second->objectID(), u"Delete"_s},
         {u"fourth"_s, u"third"_s, u"first"_s, u"fifth"_s},
         Told::removed,
         {2, 2}},
        {"remove the last row",
         RemoveTriggerAction{fifth->objectID(), u"Delete"_s},
         {u"fourth"_s, u"third"_s, u"first"_s},
         Told::removed,
         {3, 3}},
        {"set an equal list",
         SetTriggersAction{{fourth, third, first}},
         {u"fourth"_s, u"third"_s, u"first"_s},
         Told::nothing,
         {}},
        {"set another list",
         SetTriggersAction{{second, first}},
         {u"second"_s, u"first"_s},
         Told::reset,
         {}},
        {"set an empty list", SetTriggersAction{{}}, {}, Told::removed, {0, 1}},
        {"set a list in place of none",
         SetTriggersAction{{third, fifth}},
         {u"third"_s, u"fifth"_s},
         Told::inserted,
         {0, 1}},
    };
    // Built before the tester so the handler is in place for every check the tester makes, and
    // destroyed after it.
    ModelTesterWarnings warnings;
    const QAbstractItemModelTester tester(&model,
                                          QAbstractItemModelTester::FailureReportingMode::Warning);
    // Told::nothing has no spy, so at() is only called after ruling it out.
    const std::map<Told, QSignalSpy*> spies = {{Told::inserted, &inserted},
                                               {Told::removed, &removed},
                                               {Told::moved, &moved},
                                               {Told::reset, &reset}};
    const std::shared_ptr<Trigger> everyRecord[] = {first, second, third, fourth, fifth};
    for (const Edit& edit : edits) {
        for (const auto& [told, spy] : spies)
            spy->clear();
        document.store().dispatch(edit.action);
        EXPECT_EQ(names(), edit.shown) << edit.name;
        EXPECT_EQ(warnings.take(), QStringList{}) << edit.name;
        for (const auto& [told, spy] : spies)
            EXPECT_EQ(spy->size(), told == edit.told ? 1 : 0) << edit.name;
        // Reading the arguments only when exactly one signal came keeps front() off an empty spy;
        // a wrong count has already failed above.
        if (edit.told != Told::nothing && spies.at(edit.told)->size() == 1) {
            const QList<QVariant> signal = spies.at(edit.told)->front();
            std::vector<int> rows;
            for (qsizetype argument = 1; argument < signal.size(); ++argument)
                if (signal[argument].canConvert<int>())
                    rows.push_back(signal[argument].toInt());
            EXPECT_EQ(rows, edit.arguments) << edit.name;
        }
        // Every record is checked, including those not shown. A removed record must raise no
        // dataChanged, and one shown twice must raise it at both rows. Rows are found by name,
        // which relies on the names being distinct.
        for (const auto& record : everyRecord) {
            changed.clear();
            // Emitting the notification directly, without renaming, leaves the name unchanged, so
            // the expected rows can still be found by it.
            emit record->propertyChanged(u"name"_s);
            std::vector<int> rows;
            for (const QList<QVariant>& signal : changed)
                rows.push_back(signal.front().value<QModelIndex>().row());
            std::vector<int> showing;
            for (int row = 0; row < edit.shown.size(); ++row)
                if (edit.shown[row] == record->name())
                    showing.push_back(row);
            EXPECT_EQ(rows, showing) << edit.name << ": " << record->name().toStdString();
        }
    }
}

TEST_F(RecordListModelTest, ARecordThatLeftTheListIsNoLongerFollowed)
{
    document.store().dispatch(RemoveTriggerAction{second->objectID(), u"Delete"_s});
    changed.clear();
    // second has left the list, so its rename must no longer reach the model.
    second->setName(u"gone"_s);
    EXPECT_EQ(changed.size(), 0);
    // Two rows remain, so row 5 is past the end and yields no record.
    EXPECT_EQ(model.recordAt(5), nullptr);
}

} // namespace
