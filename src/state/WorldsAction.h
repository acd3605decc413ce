#pragma once

#include "state/NotUndoable.h"
#include "state/StoreInit.h"
#include "state/UndoableWorldsStateAdapter.h"
#include "state/WorldsState.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct WorldsAction;

// Loading the list from the preferences file; not undoable.
struct SetWorldsAction {
    std::vector<std::shared_ptr<World>> worlds;

    WorldsState reduce(WorldsState state) const;
};

// Adding a world ("New World" from the picker).
struct InsertWorldAction {
    std::shared_ptr<World> world;
    int index = 0;
    QString name;

    WorldsState reduce(WorldsState state) const;
    QString undoName() const { return name; }
    std::optional<WorldsAction> inverse(const UndoableWorldsStateAdapter& context) const;
};

// Deleting a world ("Delete World"). Undoing it puts the same world object
// back.
struct RemoveWorldAction {
    QuorlanObjectID worldID;
    QString name;

    WorldsState reduce(WorldsState state) const;
    QString undoName() const { return name; }
    std::optional<WorldsAction> inverse(const UndoableWorldsStateAdapter& context) const;
};

struct SelectWorldAction {
    std::optional<int> selection;

    WorldsState reduce(WorldsState state) const;
};

using WorldsActionVariant =
    std::variant<StoreInit, SetWorldsAction, InsertWorldAction, RemoveWorldAction,
                 SelectWorldAction, NotUndoable<WorldsAction>>;

// Every action the world-picker store takes.
struct WorldsAction : WorldsActionVariant {
    using WorldsActionVariant::WorldsActionVariant;
};

// No state yet: the initial (empty) state, whatever the action; otherwise the
// action reduces the state itself.
WorldsState worldsReducer(const WorldsAction& action, const std::optional<WorldsState>& state);
