/*
 * Mirrors one store list as a vector of shared records and turns each difference into the
 * narrowest model notification Qt offers. setRecords finds the differing middle slice, and
 * replaceRows reports it as an insert, a removal, a one-row move or a reset. watch and unwatch
 * keep one propertyChanged connection for each distinct record, counted by the rows that show it.
 * recordChanged turns that signal into dataChanged for every such row. A record is watched only
 * after it is in m_records and unwatched before it is erased, so the counts always match the rows.
 */
#include "state/RecordListModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

RecordListModel::RecordListModel(QObject* parent)
    : QAbstractListModel(parent)
{}

RecordListModel::~RecordListModel()
{
    // Dropping the store subscription here means no later dispatch reaches a destroyed model.
    stopFollowing();
}

void RecordListModel::stopFollowing()
{
    // std::exchange empties m_unsubscribe before calling it, so a second stopFollowing (the
    // destructor after a refollow, say) unsubscribes nothing twice.
    if (m_unsubscribe)
        std::exchange(m_unsubscribe, nullptr)();
}

void RecordListModel::replaceRows(int start, int end, Records replacement)
{
    // Equal lists give an empty slice. For [a,b,c] to [a,x,b,c], setRecords passes start 1, end 1
    // and [x], which is reported as an insert.
    if (start == end && replacement.empty())
        return;
    if (start == end)
        insertRecords(start, std::move(replacement));
    else if (replacement.empty())
        removeRecords(start, end);
    else if (!movedOneRecord(start, end, replacement))
        resetRecords(start, end, std::move(replacement));
}

void RecordListModel::insertRecords(int start, Records inserted)
{
    // beginInsertRows takes inclusive bounds: two records inserted at row 3 are reported as rows 3
    // to 4. replaceRows never passes an empty list here.
    const int last = start + static_cast<int>(inserted.size()) - 1;
    beginInsertRows({}, start, last);
    m_records.insert(m_records.begin() + start, std::make_move_iterator(inserted.begin()),
                     std::make_move_iterator(inserted.end()));
    endInsertRows();
    // Watching only after endInsertRows means a view never hears of a row it has not been told
    // exists.
    watch(m_records.begin() + start, m_records.begin() + last + 1);
}

void RecordListModel::removeRecords(int start, int end)
{
    // unwatch reads the pointers through these iterators, so it must run before erase.
    unwatch(m_records.begin() + start, m_records.begin() + end);
    beginRemoveRows({}, start, end - 1);
    m_records.erase(m_records.begin() + start, m_records.begin() + end);
    endRemoveRows();
}

// Makes the change as the move of one record from one end of the rows to the other, when it is
// one; the records stay watched.
bool RecordListModel::movedOneRecord(int start, int end, const Records& replacement)
{
    // Only a slice of equal length and at least two rows can be a rotation; a single differing row
    // is treated as a replacement.
    if (std::ssize(replacement) != end - start || replacement.size() < 2)
        return false;
    const auto first = m_records.begin() + start;
    const auto last = m_records.begin() + end - 1;
    // For [a,b,c] to [b,c,a], a equals the replacement's last and b,c match its start, so row
    // start moves to just before row end, the Qt destination past the slice.
    if (*first == replacement.back() && std::equal(first + 1, last + 1, replacement.begin())) {
        beginMoveRows({}, start, start, {}, end);
        // The same records stay in the list, so the watch counts need no change.
        std::rotate(first, first + 1, last + 1);
        endMoveRows();
        return true;
    }
    // For [a,b,c] to [c,a,b], the last row c moves up to row start.
    if (*last == replacement.front() && std::equal(first, last, replacement.begin() + 1)) {
        beginMoveRows({}, end - 1, end - 1, {}, start);
        std::rotate(first, last, last + 1);
        endMoveRows();
        return true;
    }
    return false;
}

void RecordListModel::resetRecords(int start, int end, Records replacement)
{
    // A record both leaving and re-entering the slice drops to zero here and is reconnected by
    // watch below.
    unwatch(m_records.begin() + start, m_records.begin() + end);
    beginResetModel();
    const auto position = m_records.erase(m_records.begin() + start, m_records.begin() + end);
    m_records.insert(position, replacement.begin(), replacement.end());
    endResetModel();
    watch(m_records.begin() + start, m_records.begin() + start + std::ssize(replacement));
}

void RecordListModel::watch(RecordIterator begin, RecordIterator end)
{
    for (auto record = begin; record != end; ++record) {
        const QuorlanObject* key = record->get();
        Watch& watched = m_watches[key];
        // The first row showing a record makes the connection; further rows only raise the count.
        // The lambda holds the raw pointer, which stays valid while a row holds the shared record.
        if (watched.rows++ == 0)
            watched.connection = connect(key, &QuorlanObject::propertyChanged, this,
                                         [this, key] { recordChanged(key); });
    }
}

void RecordListModel::unwatch(RecordIterator begin, RecordIterator end)
{
    for (auto record = begin; record != end; ++record) {
        const auto watched = m_watches.find(record->get());
        // A record with no entry is skipped. The connection goes only when the last row showing
        // the record leaves.
        if (watched == m_watches.end() || --watched->second.rows > 0)
            continue;
        disconnect(watched->second.connection);
        m_watches.erase(watched);
    }
}

void RecordListModel::recordChanged(const QuorlanObject* record)
{
    // A record may be in the list more than once.
    for (std::size_t row = 0; row < m_records.size(); ++row) {
        // The scan covers every row, so the cost grows with the length of the list.
        if (m_records[row].get() == record) {
            const QModelIndex changed = index(static_cast<int>(row));
            emit dataChanged(changed, changed);
        }
    }
}

std::shared_ptr<QuorlanObject> RecordListModel::recordAt(int row) const
{
    // Negative or past-end rows give null, which data() relies on for an invalid index.
    if (row < 0 || row >= std::ssize(m_records))
        return nullptr;
    return m_records[static_cast<std::size_t>(row)];
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    const auto record = recordAt(index.row());
    // The record is looked up first; an invalid index has row -1 and gives null anyway.
    if (!index.isValid() || !record || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return record->name();
}
