#pragma once

#include "state/ReactionsState.h"

#include <utility>

// The reactions state as it was before an action, for working out the action
// that undoes it.
struct UndoableReactionsStateAdapter {
    explicit UndoableReactionsStateAdapter(ReactionsState captured)
        : state(std::move(captured))
    {}

    ReactionsState state;

    std::optional<ItemListState<Trigger>::Found> trigger(const QuorlanObjectID& id) const
    {
        return state.triggerList.find(id);
    }
    std::optional<ItemListState<Macro>::Found> macro(const QuorlanObjectID& id) const
    {
        return state.macroList.find(id);
    }
};
