#pragma once

#include "model/QuorlanObject.h"
#include "state/ItemListState.h"
#include "state/Store.h"

#include <QAbstractListModel>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

// One record list of a store (the triggers, the macros or the worlds) as a list model, for the
// views that show it. It follows the store's lists and, since a record edit changes the shared
// record in place and leaves the list equal, each record's own change notification too. An
// insertion, a removal or a move is reported as such, so a view keeps its selection and scroll;
// any other change of the list resets the model.
class RecordListModel : public QAbstractListModel {
    Q_OBJECT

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
        const auto id =
            store.subscribe([list](const State& state) { return list(state).items; },
                            [this](const std::vector<std::shared_ptr<Record>>& records) {
                                setRecords({records.begin(), records.end()});
                            });
        m_unsubscribe = [&store, id] { store.unsubscribe(id); };
    }

    void setRecords(std::vector<std::shared_ptr<QuorlanObject>> records);
    const std::vector<std::shared_ptr<QuorlanObject>>& records() const { return m_records; }
    // Null outside the list.
    std::shared_ptr<QuorlanObject> recordAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The record's name for the display and edit roles.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void stopFollowing();
    bool reportedAsOneChange(const std::vector<std::shared_ptr<QuorlanObject>>& records);
    void watchRecords();
    void recordChanged(const QuorlanObject* record);

    std::vector<std::shared_ptr<QuorlanObject>> m_records;
    std::vector<QMetaObject::Connection> m_connections;
    std::function<void()> m_unsubscribe;
};
