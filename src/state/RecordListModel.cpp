#include "state/RecordListModel.h"

#include <algorithm>
#include <utility>

namespace {

using Records = std::vector<std::shared_ptr<QuorlanObject>>;

// Whether `longer` is `shorter` with one record inserted; the row of that record.
std::optional<int> insertedRow(const Records& shorter, const Records& longer)
{
    if (longer.size() != shorter.size() + 1)
        return std::nullopt;
    const auto [left, right] = std::mismatch(shorter.begin(), shorter.end(), longer.begin());
    const auto row = static_cast<int>(left - shorter.begin());
    if (!std::equal(left, shorter.end(), right + 1))
        return std::nullopt;
    return row;
}

struct Move {
    int from = 0;
    int to = 0; // a drop position between rows, as QAbstractItemModel::beginMoveRows takes it
};

// Whether `after` is `before` with one record moved elsewhere.
std::optional<Move> movedRecord(const Records& before, const Records& after)
{
    if (before.size() != after.size() || before.size() < 2)
        return std::nullopt;
    const auto first = std::mismatch(before.begin(), before.end(), after.begin());
    if (first.first == before.end())
        return std::nullopt;
    const auto start = static_cast<int>(first.first - before.begin());
    const auto last = std::mismatch(before.rbegin(), before.rend(), after.rbegin());
    const auto end = static_cast<int>(before.rend() - last.first); // one past the changed span
    const auto span = [](const Records& records, int from, int to) {
        return std::vector(records.begin() + from, records.begin() + to);
    };
    // Moved down: the first record of the span went to its end.
    if (before[start] == after[end - 1] &&
        span(before, start + 1, end) == span(after, start, end - 1))
        return Move{start, end};
    // Moved up: the last record of the span went to its start.
    if (before[end - 1] == after[start] &&
        span(before, start, end - 1) == span(after, start + 1, end))
        return Move{end - 1, start};
    return std::nullopt;
}

} // namespace

RecordListModel::RecordListModel(QObject* parent)
    : QAbstractListModel(parent)
{}

RecordListModel::~RecordListModel()
{
    stopFollowing();
}

void RecordListModel::stopFollowing()
{
    if (m_unsubscribe)
        std::exchange(m_unsubscribe, nullptr)();
}

void RecordListModel::setRecords(Records records)
{
    if (records == m_records)
        return;
    if (!reportedAsOneChange(records)) {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    watchRecords();
}

// Makes the change with the begin and end calls of an insertion, a removal or a move, when it
// is one of them.
bool RecordListModel::reportedAsOneChange(const Records& records)
{
    if (const auto row = insertedRow(m_records, records)) {
        beginInsertRows({}, *row, *row);
        m_records = records;
        endInsertRows();
        return true;
    }
    if (const auto row = insertedRow(records, m_records)) {
        beginRemoveRows({}, *row, *row);
        m_records = records;
        endRemoveRows();
        return true;
    }
    if (const auto move = movedRecord(m_records, records)) {
        beginMoveRows({}, move->from, move->from, {}, move->to);
        m_records = records;
        endMoveRows();
        return true;
    }
    return false;
}

void RecordListModel::watchRecords()
{
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    for (const auto& record : m_records) {
        const QuorlanObject* key = record.get();
        m_connections.push_back(connect(record.get(), &QuorlanObject::propertyChanged, this,
                                        [this, key] { recordChanged(key); }));
    }
}

void RecordListModel::recordChanged(const QuorlanObject* record)
{
    // A record may be in the list more than once.
    for (std::size_t row = 0; row < m_records.size(); ++row) {
        if (m_records[row].get() == record) {
            const QModelIndex changed = index(static_cast<int>(row));
            emit dataChanged(changed, changed);
        }
    }
}

std::shared_ptr<QuorlanObject> RecordListModel::recordAt(int row) const
{
    if (row < 0 || row >= std::ssize(m_records))
        return nullptr;
    return m_records[static_cast<std::size_t>(row)];
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    const auto record = recordAt(index.row());
    if (!index.isValid() || !record || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return record->name();
}
