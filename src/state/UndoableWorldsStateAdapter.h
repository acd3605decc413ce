#pragma once

#include "state/WorldsState.h"

#include <utility>

// The world list as it was before an action, for working out the action that
// undoes it.
struct UndoableWorldsStateAdapter {
    explicit UndoableWorldsStateAdapter(WorldsState captured)
        : state(std::move(captured))
    {}

    WorldsState state;

    std::optional<ItemListState<World>::Found> world(const QuorlanObjectID& id) const
    {
        return state.worldList.find(id);
    }
};
