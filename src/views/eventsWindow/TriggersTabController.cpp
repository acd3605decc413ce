#include "views/eventsWindow/TriggersTabController.h"

#include "state/TriggerTableModel.h"

TriggersTabController::TriggersTabController(QWidget* parent)
    : EventsTabController(new TriggerTableModel, tr("Triggers"), parent)
{}

EventsTabController::SubscriptionId TriggersTabController::subscribeTo(ReactionsStore& store)
{
    // The list goes by address: a copy of thousands of records, compared on every dispatch to
    // skip repeats, would cost more than finding what changed.
    struct Delivered {
        const ItemListState<Trigger>* list;
    };
    return store.subscribe(
        [](const ReactionsState& state) { return Delivered{&state.triggerList}; },
        [this](const Delivered& delivered) {
            showList(delivered.list->items, delivered.list->selection);
        });
}

ReactionsAction TriggersTabController::selectAction(std::optional<int> row) const
{
    return SelectTriggerAction{row};
}
