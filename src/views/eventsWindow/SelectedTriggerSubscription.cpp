#include "views/eventsWindow/SelectedTriggerSubscription.h"

#include <utility>

namespace {

// By address: the store skips a delivery equal to the last one, and an edit in place leaves the
// list equal, so a comparable selection would hide every record edit from the pane.
struct DeliveredList {
    const ItemListState<Trigger>* list;
};

} // namespace

SelectedTriggerSubscription::SelectedTriggerSubscription(Deliver deliver)
    : m_deliver(std::move(deliver))
{}

SelectedTriggerSubscription::~SelectedTriggerSubscription()
{
    unsubscribe();
}

void SelectedTriggerSubscription::setStore(ReactionsStore* store)
{
    if (store == m_store)
        return;
    unsubscribe();
    m_store = store;
    if (m_started)
        subscribe();
}

void SelectedTriggerSubscription::start()
{
    if (m_started)
        return;
    m_started = true;
    subscribe();
}

void SelectedTriggerSubscription::stop()
{
    m_started = false;
    unsubscribe();
}

void SelectedTriggerSubscription::subscribe()
{
    if (!m_store) {
        m_deliver(nullptr);
        return;
    }
    m_subscription = m_store->subscribe(
        [](const ReactionsState& state) { return DeliveredList{&state.triggerList}; },
        [this](const DeliveredList& delivered) { m_deliver(delivered.list->selectedRecord()); });
}

void SelectedTriggerSubscription::unsubscribe()
{
    if (m_store && m_subscription)
        m_store->unsubscribe(*m_subscription);
    m_subscription.reset();
}
