#pragma once

#include "state/MacroAction.h"
#include "state/NotUndoable.h"
#include "state/ReactionsState.h"
#include "state/StoreInit.h"
#include "state/TriggerAction.h"
#include "state/UndoableReactionsStateAdapter.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct ReactionsAction;

// The list actions of a reactions store. Each reduces the state itself; the
// insert, move and remove actions are undoable under the name their dispatcher
// gives them.

struct InsertTriggerAction {
    std::shared_ptr<Trigger> trigger;
    int index = 0;
    QString name;

    ReactionsState reduce(ReactionsState state) const;
    QString undoName() const { return name; }
    std::optional<ReactionsAction> inverse(const UndoableReactionsStateAdapter& context) const;
};

struct MoveTriggerAction {
    int from = 0;
    int to = 0;
    QString name;

    ReactionsState reduce(ReactionsState state) const;
    QString undoName() const { return name; }
    std::optional<ReactionsAction> inverse(const UndoableReactionsStateAdapter& context) const;
};

struct RemoveTriggerAction {
    QuorlanObjectID triggerID;
    QString name;

    ReactionsState reduce(ReactionsState state) const;
    QString undoName() const { return name; }
    std::optional<ReactionsAction> inverse(const UndoableReactionsStateAdapter& context) const;
};

struct SetTriggersAction {
    std::vector<std::shared_ptr<Trigger>> triggers;

    ReactionsState reduce(ReactionsState state) const;
};

struct SelectTriggerAction {
    std::optional<int> selection;

    ReactionsState reduce(ReactionsState state) const;
};

struct InsertMacroAction {
    std::shared_ptr<Macro> macro;
    int index = 0;
    QString name;

    ReactionsState reduce(ReactionsState state) const;
    QString undoName() const { return name; }
    std::optional<ReactionsAction> inverse(const UndoableReactionsStateAdapter& context) const;
};

struct MoveMacroAction {
    int from = 0;
    int to = 0;
    QString name;

    ReactionsState reduce(ReactionsState state) const;
    QString undoName() const { return name; }
    std::optional<ReactionsAction> inverse(const UndoableReactionsStateAdapter& context) const;
};

struct RemoveMacroAction {
    QuorlanObjectID macroID;
    QString name;

    ReactionsState reduce(ReactionsState state) const;
    QString undoName() const { return name; }
    std::optional<ReactionsAction> inverse(const UndoableReactionsStateAdapter& context) const;
};

struct SetMacrosAction {
    std::vector<std::shared_ptr<Macro>> macros;

    ReactionsState reduce(ReactionsState state) const;
};

struct SelectMacroAction {
    std::optional<int> selection;

    ReactionsState reduce(ReactionsState state) const;
};

using ReactionsActionVariant =
    std::variant<StoreInit, InsertTriggerAction, MoveTriggerAction, RemoveTriggerAction,
                 SetTriggersAction, SelectTriggerAction, InsertMacroAction, MoveMacroAction,
                 RemoveMacroAction, SetMacrosAction, SelectMacroAction, TriggerAction, MacroAction,
                 NotUndoable<ReactionsAction>>;

// Every action a reactions store (the universal one, or a world document's)
// takes.
struct ReactionsAction : ReactionsActionVariant {
    using ReactionsActionVariant::ReactionsActionVariant;
};

// No state yet: the initial state, whatever the action. Otherwise the list
// actions reduce themselves and the per-record actions change their record in
// place, leaving the lists as they are.
ReactionsState reactionsReducer(const ReactionsAction& action,
                                const std::optional<ReactionsState>& state);
