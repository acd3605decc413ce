#pragma once

#include "model/QuorlanObject.h"
#include "state/EventsCellTexts.h"
#include "state/ReactionsStore.h"
#include "state/RecordListModel.h"

#include <QAbstractTableModel>
#include <QMimeData>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// One list of the events editor (the triggers or the macros of a store) as a table of three
// columns, the first one checkable for the record's `enabled`. Rows follow the records through a
// RecordListModel, so an edit of a long list reports only the rows it changed and a view keeps
// its selection and scroll. Every change a player makes here is dispatched to the store, which
// makes it undoable and lets every other view follow; without a store nothing is editable.
class EventsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // What the filter field searches, for a proxy model's filter role.
    static constexpr int searchTextRole = Qt::UserRole + 1;

    explicit EventsTableModel(QObject* parent = nullptr);
    ~EventsTableModel() override;

    // Not owned; null clears the rows.
    void setStore(ReactionsStore* store);
    ReactionsStore* store() const { return m_store; }

    // The rows become `records`; only those that differ are replaced.
    template <typename Record>
    void showRecords(const std::vector<std::shared_ptr<Record>>& records)
    {
        m_records->setRecords(records);
    }
    // Null outside the rows.
    std::shared_ptr<QuorlanObject> recordAt(int row) const { return m_records->recordAt(row); }

    // The edits of the list, each dispatched to the store under the undo name the list gives it.
    void setRecordEnabled(int row, bool enabled);
    void toggleRecordEnabled(int row);
    void removeRecord(int row);
    // `to` is a drop position between rows; a move that leaves the order as it was sends nothing.
    void moveRecord(int from, int to);
    // A record with the values of a new one, at the top.
    void insertNewRecord();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    // The first row's record and row, when the record is still one of the store's.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // A move drop comes from this list's own view and reorders; a copy drop inserts a copy of the
    // record it carries. A drop without what it needs is refused, one without a store accepted
    // without effect.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

protected:
    // What each kind of list supplies.
    virtual EventsCellTexts::Row cellTexts(const QuorlanObject& record) const = 0;
    virtual bool isEnabled(const QuorlanObject& record) const = 0;
    virtual std::optional<QString> toolTip(const QuorlanObject& record, int column) const;
    virtual QString searchText(const QuorlanObject& record) const = 0;
    virtual QStringList columnTitles() const = 0;
    virtual QString recordType() const = 0;
    // Whether the store's current list holds the record.
    virtual bool storeHolds(const QuorlanObject& record) const = 0;
    virtual ReactionsAction enableAction(const QuorlanObjectID& id, bool enabled) const = 0;
    virtual ReactionsAction removeAction(const QuorlanObjectID& id) const = 0;
    virtual ReactionsAction moveAction(int from, int to) const = 0;
    virtual ReactionsAction insertNewAction() const = 0;
    // The insertion of the dropped record at `row`; none when the drop holds no record of the
    // list's kind.
    virtual std::optional<ReactionsAction> insertDroppedAction(const QMimeData& data,
                                                               int row) const = 0;

private:
    void forwardRecordListSignals();
    void dispatch(const ReactionsAction& action) const;

    RecordListModel* m_records;
    ReactionsStore* m_store = nullptr;
};
