#include "state/RecordListModel.h"
#include "QtPrinters.h"
#include "worldDocument/Document.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const ItemListState<Trigger>& triggerList(const ReactionsState& state)
{
    return state.triggerList;
}

std::shared_ptr<Trigger> trigger(const QString& name)
{
    auto made = std::make_shared<Trigger>();
    made->setName(name);
    return made;
}

class RecordListModelTest : public ::testing::Test {
protected:
    RecordListModelTest()
    {
        document.store().dispatch(SetTriggersAction{{first, second, third}});
        model.follow(document.store(), &triggerList);
        reset.clear();
    }

    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.data(model.index(row)).toString();
        return shown;
    }

    std::shared_ptr<Trigger> first = trigger(u"first"_s);
    std::shared_ptr<Trigger> second = trigger(u"second"_s);
    std::shared_ptr<Trigger> third = trigger(u"third"_s);
    Document document;
    RecordListModel model;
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
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.front().front().value<QModelIndex>().row(), 1);
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(RecordListModelTest, ReportsInsertionsRemovalsAndMovesAsSuch)
{
    struct Step {
        const char* name;
        ReactionsAction action;
        QStringList shown;
        QSignalSpy* signal;
        std::vector<int> arguments; // after the parent: first and last row, or the move's rows
    };
    const auto fourth = trigger(u"fourth"_s);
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
        for (QSignalSpy* spy : {&inserted, &removed, &moved, &reset})
            spy->clear();
        document.store().dispatch(step.action);
        EXPECT_EQ(names(), step.shown) << step.name;
        ASSERT_EQ(step.signal->size(), 1) << step.name;
        const QList<QVariant> signal = step.signal->front();
        std::vector<int> rows;
        for (qsizetype argument = 1; argument < signal.size(); ++argument)
            if (signal[argument].canConvert<int>())
                rows.push_back(signal[argument].toInt());
        EXPECT_EQ(rows, step.arguments) << step.name;
        EXPECT_EQ(inserted.size() + removed.size() + moved.size() + reset.size(), 1) << step.name;
    }
}

TEST_F(RecordListModelTest, ARecordThatLeftTheListIsNoLongerFollowed)
{
    document.store().dispatch(RemoveTriggerAction{second->objectID(), u"Delete"_s});
    changed.clear();
    second->setName(u"gone"_s);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(model.recordAt(5), nullptr);
}

} // namespace
