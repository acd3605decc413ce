/*
 * Wraps each change in a TriggerAction for the bound trigger's identity and sends it to the store,
 * dropping it when either is missing.
 */
#include "state/TriggerBinding.h"

#include <utility>

TriggerBinding::TriggerBinding(std::shared_ptr<Trigger> trigger, ReactionsStore* store)
    : m_trigger(std::move(trigger))
    , m_store(store)
{}

void TriggerBinding::dispatch(TriggerAction::Change change) const
{
    if (storeIsPresent())
        m_store->dispatch(ReactionsAction(TriggerAction{m_trigger->objectID(), std::move(change)}));
}
