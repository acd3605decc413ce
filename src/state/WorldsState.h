#pragma once

#include "model/World.h"
#include "state/ItemListState.h"

// The worlds the world picker shows and the preferences file keeps, with the
// selected row.
struct WorldsState {
    ItemListState<World> worldList;

    friend bool operator==(const WorldsState&, const WorldsState&) = default;
};
