#include "views/eventsWindow/MacrosTabController.h"

#include "state/MacroTableModel.h"

MacrosTabController::MacrosTabController(QWidget* parent)
    : EventsTabController(new MacroTableModel, tr("Macros"), parent)
{}

EventsTabController::SubscriptionId MacrosTabController::subscribeTo(ReactionsStore& store)
{
    // The list goes by address: a copy of thousands of records, compared on every dispatch to
    // skip repeats, would cost more than finding what changed.
    struct Delivered {
        const ItemListState<Macro>* list;
    };
    return store.subscribe([](const ReactionsState& state) { return Delivered{&state.macroList}; },
                           [this](const Delivered& delivered) {
                               showList(delivered.list->items, delivered.list->selection);
                           });
}

ReactionsAction MacrosTabController::selectAction(std::optional<int> row) const
{
    return SelectMacroAction{row};
}
