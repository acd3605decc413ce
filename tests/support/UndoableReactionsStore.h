#pragma once

#include "QtTestApplication.h"
#include "state/ReactionsStore.h"
#include "state/UndoManager.h"
#include "state/UndoMiddleware.h"
#include "state/UndoableReactionsStateAdapter.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

// A reactions store that records undo as a window's store does, with a few helpers to fill it
// and read it back. It counts the selection actions dispatched to it, so that a test can tell a
// view's own reselection from a player's choice.
struct UndoableReactionsStore {
    UndoableReactionsStore()
        : store(reactionsReducer,
                {countingSelections(),
                 undoMiddleware<ReactionsState, ReactionsAction, UndoableReactionsStateAdapter>(
                     [this] { return &undoManager; })})
    {
        store.initialDispatch();
    }

    const ReactionsState& state() const { return *store.state(); }
    const std::vector<std::shared_ptr<Trigger>>& triggers() const
    {
        return state().triggerList.items;
    }
    const std::vector<std::shared_ptr<Macro>>& macros() const { return state().macroList.items; }

    QStringList triggerNames() const
    {
        QStringList names;
        for (const auto& trigger : triggers())
            names << trigger->name();
        return names;
    }

    // The undo name of the last step, once the event loop has closed it.
    QString lastUndoName()
    {
        endEventLoopTurn();
        return undoManager.undoActionName();
    }

    ReactionsStore::Middleware countingSelections()
    {
        return [this](auto, auto, ReactionsStore::Dispatch next) {
            return [this, next](const ReactionsAction& action) {
                if (std::holds_alternative<SelectTriggerAction>(action) ||
                    std::holds_alternative<SelectMacroAction>(action))
                    ++selectionsDispatched;
                next(action);
            };
        };
    }

    int selectionsDispatched = 0;
    UndoManager undoManager;
    ReactionsStore store;
};

inline std::vector<std::shared_ptr<Trigger>> triggersNamed(const QStringList& names)
{
    std::vector<std::shared_ptr<Trigger>> triggers;
    for (const QString& name : names) {
        auto trigger = std::make_shared<Trigger>();
        trigger->setName(name);
        triggers.push_back(std::move(trigger));
    }
    return triggers;
}
