/*
 * Table model for the events editor's trigger or macro list. The rows live in an owned
 * RecordListModel whose signals are forwarded, the cells come from cellTexts, and every edit
 * (enable, remove, move, insert, drop) is sent to the store as a ReactionsAction instead of
 * changing the list. Without a store, the list is emptied on detach, edits are dropped, and rows
 * can be neither dragged nor checked. A drag carries one record and its row through
 * EventsPasteboard; a move drop reorders by that row, and any other drop inserts a copy.
 */
#include "state/EventsTableModel.h"

#include "state/EventsPasteboard.h"

#include <algorithm>

// The record list has this model as its QObject parent, so Qt deletes it together with the model.
EventsTableModel::EventsTableModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_records(new RecordListModel(this))
{
    // Connected in the constructor, before any records arrive, so no change of the list goes
    // unforwarded.
    forwardRecordListSignals();
}

EventsTableModel::~EventsTableModel() = default;

// The rows are the record list's; only the columns are this model's own.
void EventsTableModel::forwardRecordListSignals()
{
    // Each begin is closed by the list's matching end signal; every list row maps to a top-level
    // row here, so the parents passed on are always the root.
    connect(m_records, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertRows({}, first, last); });
    connect(m_records, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(m_records, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveRows({}, first, last); });
    connect(m_records, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(m_records, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                beginMoveRows({}, first, last, {}, destination);
            });
    connect(m_records, &QAbstractItemModel::rowsMoved, this, [this] { endMoveRows(); });
    connect(m_records, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { beginResetModel(); });
    connect(m_records, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    connect(m_records, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // The list reports changed rows; the range is widened to every column, because
                // each record fills a whole row of this table.
                emit dataChanged(index(topLeft.row(), 0),
                                 index(bottomRight.row(), EventsCellTexts::columnCount - 1));
            });
}

void EventsTableModel::setStore(ReactionsStore* store)
{
    m_store = store;
    // Clearing on detach keeps the table from showing a store that is gone; attaching a store sets
    // no records here.
    if (!store)
        m_records->setRecords(std::vector<std::shared_ptr<QuorlanObject>>{});
}

void EventsTableModel::dispatch(const ReactionsAction& action) const
{
    // Without a store the action is dropped, so edits made before a store is attached have no
    // effect.
    if (m_store)
        m_store->dispatch(action);
}

void EventsTableModel::setRecordEnabled(int row, bool enabled)
{
    // When recordAt gives no record for the row, nothing is dispatched.
    if (const auto record = recordAt(row))
        dispatch(enableAction(record->objectID(), enabled));
}

void EventsTableModel::toggleRecordEnabled(int row)
{
    // The new state is the opposite of what isEnabled reports now.
    if (const auto record = recordAt(row))
        dispatch(enableAction(record->objectID(), !isEnabled(*record)));
}

void EventsTableModel::removeRecord(int row)
{
    if (const auto record = recordAt(row))
        dispatch(removeAction(record->objectID()));
}

void EventsTableModel::moveRecord(int from, int to)
{
    // Dropping a row just above or below itself puts it where it is: not an edit to undo.
    if (from < 0 || from >= rowCount() || to == from || to == from + 1)
        return;
    // `to` is the gap the row is dropped into: from 2 with to 5 is dispatched, while to 2 or 3 was
    // turned away above, since it leaves the row where it is.
    dispatch(moveAction(from, to));
}

void EventsTableModel::insertNewRecord()
{
    dispatch(insertNewAction());
}

int EventsTableModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows; a valid parent has none, which keeps the table flat.
    return parent.isValid() ? 0 : m_records->rowCount();
}

int EventsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : EventsCellTexts::columnCount;
}

QVariant EventsTableModel::data(const QModelIndex& index, int role) const
{
    const auto record = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!record)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The column picks one of the row's three texts.
        return cellTexts(*record)[static_cast<std::size_t>(index.column())];
    case Qt::CheckStateRole:
        if (index.column() != 0)
            return {};
        // Only the first column carries the enabled check box.
        return isEnabled(*record) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole:
        if (const std::optional<QString> tip = toolTip(*record, index.column()))
            return *tip;
        return {};
    case searchTextRole:
        // The filter field reads this role to match a record by its search text.
        return searchText(*record);
    default:
        return {};
    }
}

bool EventsTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A view clearing a cell sends an empty value: that is no click on the check box.
    if (role != Qt::CheckStateRole || index.column() != 0 || !value.isValid())
        return false;
    // Only Checked enables; Unchecked or PartiallyChecked disables.
    setRecordEnabled(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    // Reported as handled even when no record or store took the change.
    return true;
}

Qt::ItemFlags EventsTableModel::flags(const QModelIndex& index) const
{
    // Only the gaps between rows take a drop, so a drop shows as a line there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Every cell can be selected; dragging and checking need a store, so a detached table only
    // shows its rows.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (m_store)
        flags |= Qt::ItemIsDragEnabled;
    if (index.column() == 0 && m_store)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant EventsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // A section with no title gives an empty string, from QStringList::value.
    return columnTitles().value(section);
}

std::optional<QString> EventsTableModel::toolTip(const QuorlanObject&, int) const
{
    // No cell has a tooltip here, so ToolTipRole gives an empty QVariant.
    return std::nullopt;
}

QStringList EventsTableModel::mimeTypes() const
{
    // Both types are offered, so a drop can be read as a copied record or as a moved row.
    return {recordType(), EventsPasteboard::rowIndexType()};
}

Qt::DropActions EventsTableModel::supportedDropActions() const
{
    // Copy inserts a record made from the drop; move reorders within the list.
    return Qt::CopyAction | Qt::MoveAction;
}

QMimeData* EventsTableModel::mimeData(const QModelIndexList& indexes) const
{
    // Of all the selected cells only the lowest row is dragged, so a selection of several rows
    // drags one record.
    const auto first = std::min_element(
        indexes.begin(), indexes.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    if (first == indexes.end())
        return nullptr;
    const auto record = recordAt(first->row());
    // A record for which storeHolds is false is not dragged, and no drag data is made.
    if (!record || !storeHolds(*record))
        return nullptr;
    // release hands the QMimeData to the caller; the Qt view owns it from then on.
    return EventsPasteboard::dragData(*record, recordType(), first->row()).release();
}

bool EventsTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                    const QModelIndex& parent)
{
    if (!data)
        return false;
    // A row of -1 means the drop landed on an item or outside the rows: on an item it goes to that
    // item's row, anywhere else to the end.
    if (row < 0)
        row = parent.isValid() ? parent.row() : rowCount();
    if (action == Qt::MoveAction) {
        const std::optional<int> from = EventsPasteboard::draggedRow(*data);
        if (!from)
            return false;
        // Reported as done even when moveRecord turns the move away as a move to the same place.
        moveRecord(*from, row);
        return true;
    }
    // Any other action inserts a copy made from the dropped data at the row; none is given when
    // the data holds no record of this list's kind.
    const std::optional<ReactionsAction> insert = insertDroppedAction(*data, row);
    if (!insert)
        return false;
    dispatch(*insert);
    return true;
}
