#pragma once

#include "model/Trigger.h"
#include "state/ReactionsStore.h"

#include <functional>
#include <memory>
#include <optional>

// Keeps a trigger editor pane told of the selected trigger of its store while the pane is on
// screen. Every dispatch reaches it, a record edit too (the record changes in place and the list
// stays equal), so the pane shows the record as it is now. None is delivered without a store and
// for a selection outside the list. The store must outlive the subscription, or be taken away
// first with setStore(nullptr).
class SelectedTriggerSubscription {
public:
    using Deliver = std::function<void(const std::shared_ptr<Trigger>& trigger)>;

    explicit SelectedTriggerSubscription(Deliver deliver);
    ~SelectedTriggerSubscription();

    SelectedTriggerSubscription(const SelectedTriggerSubscription&) = delete;
    SelectedTriggerSubscription& operator=(const SelectedTriggerSubscription&) = delete;

    ReactionsStore* store() const { return m_store; }
    // Follows the new store at once when following.
    void setStore(ReactionsStore* store);

    // From the pane's show and hide.
    void start();
    void stop();

private:
    void subscribe();
    void unsubscribe();

    Deliver m_deliver;
    ReactionsStore* m_store = nullptr;
    std::optional<ReactionsStore::SubscriptionId> m_subscription;
    bool m_started = false;
};
