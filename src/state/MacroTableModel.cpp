/*
 * Fills the events table's hooks for macros. Cell texts, tooltips and search text come from
 * EventsCellTexts, and the drag type and dropped records come from EventsPasteboard. Each list
 * edit becomes a macro action carrying the undo name the list shows.
 */
#include "state/MacroTableModel.h"

#include "state/EventsPasteboard.h"

MacroTableModel::MacroTableModel(QObject* parent)
    : EventsTableModel(parent)
{}

// The rows hold only the macros of a store's macro list.
const Macro& MacroTableModel::macro(const QuorlanObject& record)
{
    // The cast is unchecked, so it relies on this model's rows holding only macros.
    return static_cast<const Macro&>(record);
}

EventsCellTexts::Row MacroTableModel::cellTexts(const QuorlanObject& record) const
{
    return EventsCellTexts::macroRow(macro(record));
}

bool MacroTableModel::isEnabled(const QuorlanObject& record) const
{
    return macro(record).enabled();
}

std::optional<QString> MacroTableModel::toolTip(const QuorlanObject& record, int column) const
{
    // Column 1 is "Key" in columnTitles; macroKeyWarning may itself give none.
    if (column != 1)
        return std::nullopt;
    return EventsCellTexts::macroKeyWarning(macro(record));
}

QString MacroTableModel::searchText(const QuorlanObject& record) const
{
    return EventsCellTexts::macroSearchText(macro(record));
}

QStringList MacroTableModel::columnTitles() const
{
    return {tr("Macro"), tr("Key"), tr("Value")};
}

QString MacroTableModel::recordType() const
{
    return EventsPasteboard::macroType();
}

bool MacroTableModel::storeHolds(const QuorlanObject& record) const
{
    // No store, or a store without state, counts as not holding the record, so a drag offers a
    // record only while the store's macro list still has it.
    return store() && store()->state() &&
           store()->state()->macroList.find(record.objectID()).has_value();
}

ReactionsAction MacroTableModel::enableAction(const QuorlanObjectID& id, bool enabled) const
{
    return enabled ? MacroAction::enable(id) : MacroAction::disable(id);
}

ReactionsAction MacroTableModel::removeAction(const QuorlanObjectID& id) const
{
    return RemoveMacroAction{id, QStringLiteral("Delete Macro")};
}

ReactionsAction MacroTableModel::moveAction(int from, int to) const
{
    return MoveMacroAction{from, to, QStringLiteral("Move Macro")};
}

ReactionsAction MacroTableModel::insertNewAction() const
{
    // A default-constructed macro at index 0, the top of the list.
    return InsertMacroAction{std::make_shared<Macro>(), 0, QStringLiteral("New Macro")};
}

std::optional<ReactionsAction> MacroTableModel::insertDroppedAction(const QMimeData& data,
                                                                    int row) const
{
    auto dropped = EventsPasteboard::droppedMacro(data);
    if (!dropped)
        return std::nullopt;
    // Any row works: the reducer clamps it through ItemListState::inserted, so a row below 0 goes
    // to the front and one past the end appends.
    return InsertMacroAction{std::move(dropped), row, QStringLiteral("New Macro")};
}
