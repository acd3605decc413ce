/*
 * Reduces reactions actions to the next state and gives each undoable action its inverse. Insert,
 * move, remove, set and select return a copy of the state with one ItemListState replaced. Trigger
 * and macro edits instead change the shared records in place and return the state as it was. The
 * inverses of removals read the context for the record and position being taken away.
 */
#include "state/ReactionsAction.h"

namespace {

// Only alternatives whose reduce takes a state and returns exactly ReactionsState are reduced
// through it; any other falls to the branches below.
template <typename Action>
concept ReducesItself = requires(const Action& action, ReactionsState state)
{
    {
        action.reduce(state)
        } -> std::same_as<ReactionsState>;
};

} // namespace

ReactionsState InsertTriggerAction::reduce(ReactionsState state) const
{
    // Out-of-range indexes are clamped by inserted.
    state.triggerList = state.triggerList.inserted(trigger, index);
    return state;
}

std::optional<ReactionsAction>
InsertTriggerAction::inverse(const UndoableReactionsStateAdapter&) const
{
    // Undone by identity, so the insertion index is not needed.
    return ReactionsAction(
        RemoveTriggerAction{trigger->objectID(), QStringLiteral("Delete Trigger")});
}

ReactionsState MoveTriggerAction::reduce(ReactionsState state) const
{
    state.triggerList = state.triggerList.moved(from, to);
    return state;
}

std::optional<ReactionsAction>
MoveTriggerAction::inverse(const UndoableReactionsStateAdapter&) const
{
    // Moving row 1 to drop position 4 lands at index 3; inverseMove gives (3, 1), which puts it
    // back at index 1.
    const auto [undoFrom, undoTo] = ItemListState<Trigger>::inverseMove(from, to);
    return ReactionsAction(MoveTriggerAction{undoFrom, undoTo, QStringLiteral("Move Trigger")});
}

ReactionsState RemoveTriggerAction::reduce(ReactionsState state) const
{
    state.triggerList = state.triggerList.removed(triggerID);
    return state;
}

std::optional<ReactionsAction>
RemoveTriggerAction::inverse(const UndoableReactionsStateAdapter& context) const
{
    // Only a trigger the context still holds gives its record and index; removing an absent
    // trigger has no undo.
    const auto found = context.trigger(triggerID);
    if (!found)
        return std::nullopt;
    return ReactionsAction(
        InsertTriggerAction{found->record, found->index, QStringLiteral("New Trigger")});
}

ReactionsState SetTriggersAction::reduce(ReactionsState state) const
{
    // The selection is kept as it was and may now lie outside the list; selectedRecord guards
    // against that.
    state.triggerList.items = triggers;
    return state;
}

ReactionsState SelectTriggerAction::reduce(ReactionsState state) const
{
    state.triggerList.selection = selection;
    return state;
}

ReactionsState InsertMacroAction::reduce(ReactionsState state) const
{
    state.macroList = state.macroList.inserted(macro, index);
    return state;
}

std::optional<ReactionsAction>
InsertMacroAction::inverse(const UndoableReactionsStateAdapter&) const
{
    // As with triggers, undone by the inserted macro's identity.
    return ReactionsAction(RemoveMacroAction{macro->objectID(), QStringLiteral("Delete Macro")});
}

ReactionsState MoveMacroAction::reduce(ReactionsState state) const
{
    state.macroList = state.macroList.moved(from, to);
    return state;
}

std::optional<ReactionsAction> MoveMacroAction::inverse(const UndoableReactionsStateAdapter&) const
{
    // Moving macro 3 to drop position 1 puts it at index 1; the inverse (1, 4) returns it to index
    // 3.
    const auto [undoFrom, undoTo] = ItemListState<Macro>::inverseMove(from, to);
    return ReactionsAction(MoveMacroAction{undoFrom, undoTo, QStringLiteral("Move Macro")});
}

ReactionsState RemoveMacroAction::reduce(ReactionsState state) const
{
    state.macroList = state.macroList.removed(macroID);
    return state;
}

std::optional<ReactionsAction>
RemoveMacroAction::inverse(const UndoableReactionsStateAdapter& context) const
{
    // A macro the context does not hold gives no inverse.
    const auto found = context.macro(macroID);
    if (!found)
        return std::nullopt;
    return ReactionsAction(
        InsertMacroAction{found->record, found->index, QStringLiteral("New Macro")});
}

ReactionsState SetMacrosAction::reduce(ReactionsState state) const
{
    // Like SetTriggersAction, this leaves the selection untouched.
    state.macroList.items = macros;
    return state;
}

ReactionsState SelectMacroAction::reduce(ReactionsState state) const
{
    state.macroList.selection = selection;
    return state;
}

ReactionsState reactionsReducer(const ReactionsAction& action,
                                const std::optional<ReactionsState>& state)
{
    // Before any state exists, every action yields a default state.
    if (!state)
        return ReactionsState();
    // Normally unwrapped by the undo middleware; a store without it still replays.
    const ReactionsActionVariant* held = &action;
    // Peels off every NotUndoable layer, however deeply nested, before dispatching.
    while (const auto* replay = std::get_if<NotUndoable<ReactionsAction>>(held))
        held = replay->action.get();
    return std::visit(
        [&](const auto& change) -> ReactionsState {
            using Change = std::decay_t<decltype(change)>;
            if constexpr (ReducesItself<Change>) {
                return change.reduce(*state);
            } else if constexpr (std::is_same_v<Change, TriggerAction>) {
                // Records are shared pointers, so the edit changes them in place and the returned
                // copy holds the same records.
                for (const auto& trigger : state->triggerList.items)
                    change.applyTo(*trigger);
                return *state;
            } else if constexpr (std::is_same_v<Change, MacroAction>) {
                for (const auto& macro : state->macroList.items)
                    change.applyTo(*macro);
                return *state;
            } else {
                // Any remaining alternative leaves the state unchanged.
                return *state;
            }
        },
        *held);
}
