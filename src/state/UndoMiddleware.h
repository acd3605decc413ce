#pragma once

#include "state/NotUndoable.h"
#include "state/Store.h"
#include "state/UndoCommand.h"
#include "state/UndoManager.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// An alternative T of a store's Action can be undone when it names itself for the Edit menu and
// can say which action takes it back. The inverse is worked out from the state before T is
// reduced, read through the store's Context; none means there is nothing to take back (removing
// something that is not there, say), and then nothing is recorded.
template <typename T, typename Action, typename Context>
concept UndoableAction = requires(const T& action, const Context& context)
{
    {
        action.undoName()
        } -> std::convertible_to<QString>;
    {
        action.inverse(context)
        } -> std::same_as<std::optional<Action>>;
};

// The middleware that records an undo command for every undoable action a store reduces, in the
// manager that `provider` returns at that moment (none: nothing is recorded, the action is still
// reduced). Undo dispatches the inverse and redo the action again, both wrapped in NotUndoable so
// that their replay records nothing of its own; the manager builds the opposite entry itself.
//
// Context is a read-only view constructible from `const State&`.
template <typename State, typename Action, typename Context>
requires std::constructible_from<Context, const State&>
typename Store<State, Action>::Middleware undoMiddleware(std::function<UndoManager*()> provider)
{
    using Dispatch = typename Store<State, Action>::Dispatch;
    using GetState = typename Store<State, Action>::GetState;

    return [provider = std::move(provider)](Dispatch storeDispatch, GetState getState,
                                            Dispatch next) -> Dispatch {
        // Made once per action: the command's blocks trade places on every undo and redo, and
        // the actions they dispatch (and the records those hold) stay the same objects.
        const auto replaying = [storeDispatch](Action action) -> std::function<void()> {
            auto wrapped = std::make_shared<const Action>(
                NotUndoable<Action>{std::make_shared<const Action>(std::move(action))});
            return [storeDispatch, wrapped] { storeDispatch(*wrapped); };
        };

        const auto record = [provider, getState, replaying](const auto& alternative,
                                                            const Action& action) {
            UndoManager* const manager = provider ? provider() : nullptr;
            if (!manager)
                return;
            // Read before the action is passed on: the inverse undoes the change from here.
            const std::optional<State> before = getState();
            if (!before)
                return;
            const Context context(*before);
            std::optional<Action> inverse = alternative.inverse(context);
            if (!inverse)
                return;
            UndoCommand::registerCommand(std::make_shared<const UndoCommand>(
                                             replaying(std::move(*inverse)),
                                             QString(alternative.undoName()), replaying(action)),
                                         *manager);
        };

        return [next = std::move(next), record](const Action& action) {
            const Action* const passedOn = std::visit(
                [&](const auto& alternative) -> const Action* {
                    using T = std::remove_cvref_t<decltype(alternative)>;
                    if constexpr (std::is_same_v<T, NotUndoable<Action>>)
                        return alternative.action.get();
                    else if constexpr (UndoableAction<T, Action, Context>)
                        record(alternative, action);
                    return &action;
                },
                action);
            if (passedOn)
                next(*passedOn);
        };
    };
}
