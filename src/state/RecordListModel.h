#pragma once

#include "model/QuorlanObject.h"
#include "state/ItemListState.h"
#include "state/Store.h"

#include <QAbstractListModel>
#include <QMetaObject>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// One record list of a store (the triggers, the macros or the worlds) as a list model, for the
// views that show it. It follows the store's lists and, since a record edit changes the shared
// record in place and leaves the list equal, each record's own change notification too. An
// insertion or a removal of adjacent rows, or a move of one row, is reported as such, so a view
// keeps its selection and scroll; any other change of the list resets the model. A player may
// keep thousands of triggers, so an edit costs what it changes: the lists are compared by
// identity from both ends, and only records that enter or leave the list are (un)watched.
class RecordListModel : public QAbstractListModel {
    Q_OBJECT

    using Records = std::vector<std::shared_ptr<QuorlanObject>>;

public:
    explicit RecordListModel(QObject* parent = nullptr);
    ~RecordListModel() override;

    // Follows the list that `list` picks out of the store's states until destroyed or told to
    // follow another; the store must outlive the model.
    template <typename State, typename Action, typename Record>
    void follow(Store<State, Action>& store,
                const ItemListState<Record>& (*list)(const State& state))
    {
        stopFollowing();
        // The store keeps a copy of a selection it can compare, to skip repeats: thousands of
        // records copied on every dispatch. The list goes by address instead, which it cannot
        // compare, so it comes on every dispatch and the model finds what changed itself.
        struct Delivered {
            const std::vector<std::shared_ptr<Record>>* records;
        };
        const auto id =
            store.subscribe([list](const State& state) { return Delivered{&list(state).items}; },
                            [this](const Delivered& delivered) { setRecords(*delivered.records); });
        m_unsubscribe = [&store, id] { store.unsubscribe(id); };
    }

    // Replaces the rows that differ from `records`: those between the longest common start and
    // the longest common end that does not reach into it.
    template <typename Record>
    void setRecords(const std::vector<std::shared_ptr<Record>>& records)
    {
        const std::ptrdiff_t shown = std::ssize(m_records);
        const std::ptrdiff_t count = std::ssize(records);
        const std::ptrdiff_t common = std::min(shown, count);
        const auto sameRecord = [&](std::ptrdiff_t shownRow, std::ptrdiff_t row) {
            return m_records[static_cast<std::size_t>(shownRow)].get() ==
                   records[static_cast<std::size_t>(row)].get();
        };
        std::ptrdiff_t start = 0;
        while (start < common && sameRecord(start, start))
            ++start;
        std::ptrdiff_t tail = 0;
        while (tail < common - start && sameRecord(shown - 1 - tail, count - 1 - tail))
            ++tail;
        replaceRows(static_cast<int>(start), static_cast<int>(shown - tail),
                    Records(records.begin() + start, records.end() - tail));
    }

    const std::vector<std::shared_ptr<QuorlanObject>>& records() const { return m_records; }
    // Null outside the list.
    std::shared_ptr<QuorlanObject> recordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The record's name for the display and edit roles.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    using RecordIterator = Records::const_iterator;

    // A record's change notification, held once however many rows show the record.
    struct Watch {
        QMetaObject::Connection connection;
        int rows = 0;
    };

    void stopFollowing();
    // `replacement` takes the place of the rows from `start` up to `end`.
    void replaceRows(int start, int end, Records replacement);
    void insertRecords(int start, Records inserted);
    void removeRecords(int start, int end);
    bool movedOneRecord(int start, int end, const Records& replacement);
    void resetRecords(int start, int end, Records replacement);
    void watch(RecordIterator begin, RecordIterator end);
    void unwatch(RecordIterator begin, RecordIterator end);
    void recordChanged(const QuorlanObject* record);

    Records m_records;
    std::unordered_map<const QuorlanObject*, Watch> m_watches;
    std::function<void()> m_unsubscribe;
};
