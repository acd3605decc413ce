#pragma once

#include "state/ReactionsAction.h"
#include "state/ReactionsState.h"
#include "state/Store.h"

// The store of one set of triggers and macros: the application's universal one or a world
// document's.
using ReactionsStore = Store<ReactionsState, ReactionsAction>;
