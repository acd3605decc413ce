/*
 * Supplies the trigger-specific parts of EventsTableModel: row texts, enabled state, search text
 * and columns come from each trigger. Store edits are built as ReactionsAction values for
 * enabling, removing, moving and inserting triggers.
 */
#include "state/TriggerTableModel.h"

#include "state/EventsPasteboard.h"

TriggerTableModel::TriggerTableModel(QObject* parent)
    : EventsTableModel(parent)
{}

// The rows hold only the triggers of a store's trigger list.
const Trigger& TriggerTableModel::trigger(const QuorlanObject& record)
{
    // The downcast is not checked, so a record of any other kind here would be undefined
    // behaviour.
    return static_cast<const Trigger&>(record);
}

EventsCellTexts::Row TriggerTableModel::cellTexts(const QuorlanObject& record) const
{
    return EventsCellTexts::triggerRow(trigger(record));
}

bool TriggerTableModel::isEnabled(const QuorlanObject& record) const
{
    return trigger(record).enabled();
}

QString TriggerTableModel::searchText(const QuorlanObject& record) const
{
    return EventsCellTexts::triggerSearchText(trigger(record));
}

QStringList TriggerTableModel::columnTitles() const
{
    return {tr("Trigger"), tr("Type"), tr("Audio Cue")};
}

QString TriggerTableModel::recordType() const
{
    return EventsPasteboard::triggerType();
}

bool TriggerTableModel::storeHolds(const QuorlanObject& record) const
{
    // Checks the store, then its state, then looks the record's identity up in the trigger list.
    return store() && store()->state() &&
           store()->state()->triggerList.find(record.objectID()).has_value();
}

ReactionsAction TriggerTableModel::enableAction(const QuorlanObjectID& id, bool enabled) const
{
    // Sends enable or disable outright rather than a toggle, so the result does not depend on the
    // row's current state.
    return enabled ? TriggerAction::enable(id) : TriggerAction::disable(id);
}

ReactionsAction TriggerTableModel::removeAction(const QuorlanObjectID& id) const
{
    return RemoveTriggerAction{id, QStringLiteral("Delete Trigger")};
}

ReactionsAction TriggerTableModel::moveAction(int from, int to) const
{
    return MoveTriggerAction{from, to, QStringLiteral("Move Trigger")};
}

ReactionsAction TriggerTableModel::insertNewAction() const
{
    // A default trigger is inserted at row 0, the top of the list.
    return InsertTriggerAction{std::make_shared<Trigger>(), 0, QStringLiteral("New Trigger")};
}

std::optional<ReactionsAction> TriggerTableModel::insertDroppedAction(const QMimeData& data,
                                                                      int row) const
{
    // Data holding no trigger gives no action.
    auto dropped = EventsPasteboard::droppedTrigger(data);
    if (!dropped)
        return std::nullopt;
    return InsertTriggerAction{std::move(dropped), row, QStringLiteral("New Trigger")};
}
