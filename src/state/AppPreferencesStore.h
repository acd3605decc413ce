#pragma once

#include "state/AppPreferencesAction.h"
#include "state/AppPreferencesState.h"
#include "state/Store.h"

// The application's preferences store, as the preference windows see it.
using AppPreferencesStore = Store<AppPreferencesState, AppPreferencesAction>;
