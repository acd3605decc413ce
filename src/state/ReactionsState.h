#pragma once

#include "model/Macro.h"
#include "model/Trigger.h"
#include "state/ItemListState.h"

// The triggers and macros of one store (the application's universal ones, or
// one world's), each list with its selection. The records are shared: a
// per-record edit changes the very objects that the previous state, the
// sessions and the editor panes hold.
struct ReactionsState {
    ItemListState<Macro> macroList;
    ItemListState<Trigger> triggerList;

    friend bool operator==(const ReactionsState&, const ReactionsState&) = default;
};
