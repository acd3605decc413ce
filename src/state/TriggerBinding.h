#pragma once

#include "model/Trigger.h"
#include "state/ReactionsStore.h"
#include "state/TriggerAction.h"

#include <memory>

// What the trigger editor's binding objects share: the shared trigger they read and the store
// their writes go to. Either may be missing (no selected trigger, or an editor not yet given a
// store); then the controls are disabled and writes do nothing. The store is not owned: its
// window or document outlives the binding, which is made afresh for every state.
class TriggerBinding {
public:
    TriggerBinding(std::shared_ptr<Trigger> trigger, ReactionsStore* store);

    const std::shared_ptr<Trigger>& trigger() const { return m_trigger; }

    // Whether edits can be made: a trigger to edit and a store to send them to.
    bool storeIsPresent() const { return m_trigger && m_store; }

protected:
    void dispatch(TriggerAction::Change change) const;

private:
    std::shared_ptr<Trigger> m_trigger;
    ReactionsStore* m_store;
};
