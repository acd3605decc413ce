/*
 * Reduces each world-list action. Each reduce takes the state by value, replaces part of worldList
 * and returns the copy. Insert and remove compute each other as inverses, so undoing one
 * dispatches the other. worldsReducer first strips any NotUndoable wrapping and then hands the
 * inner action to its reduce.
 */
#include "state/WorldsAction.h"

WorldsState SetWorldsAction::reduce(WorldsState state) const
{
    state.worldList.items = worlds;
    return state;
}

WorldsState InsertWorldAction::reduce(WorldsState state) const
{
    state.worldList = state.worldList.inserted(world, index);
    return state;
}

std::optional<WorldsAction> InsertWorldAction::inverse(const UndoableWorldsStateAdapter&) const
{
    return WorldsAction(RemoveWorldAction{world->objectID(), QStringLiteral("Delete World")});
}

WorldsState RemoveWorldAction::reduce(WorldsState state) const
{
    state.worldList = state.worldList.removed(worldID);
    return state;
}

std::optional<WorldsAction>
RemoveWorldAction::inverse(const UndoableWorldsStateAdapter& context) const
{
    // The world is looked up before the removal is applied. An ID that is not in the list gives no
    // inverse, so nothing is recorded.
    const auto found = context.world(worldID);
    if (!found)
        return std::nullopt;
    // The same world record goes back at the index it had.
    return WorldsAction(
        InsertWorldAction{found->record, found->index, QStringLiteral("New World")});
}

WorldsState SelectWorldAction::reduce(WorldsState state) const
{
    state.worldList.selection = selection;
    return state;
}

WorldsState worldsReducer(const WorldsAction& action, const std::optional<WorldsState>& state)
{
    if (!state)
        return WorldsState();
    // Normally unwrapped by the undo middleware; a store without it still replays.
    const WorldsActionVariant* held = &action;
    // Strips any depth of wrapping.
    while (const auto* replay = std::get_if<NotUndoable<WorldsAction>>(held))
        held = replay->action.get();
    return std::visit(
        [&](const auto& change) -> WorldsState {
            using Change = std::decay_t<decltype(change)>;
            // The NotUndoable branch is needed so the visit compiles for every alternative, even
            // though the loop above leaves none. StoreInit keeps the state unchanged.
            if constexpr (std::is_same_v<Change, StoreInit> ||
                          std::is_same_v<Change, NotUndoable<WorldsAction>>)
                return *state;
            else
                return change.reduce(*state);
        },
        *held);
}
