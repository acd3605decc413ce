#pragma once

#include "model/AppPreferences.h"

#include <memory>

// The one preferences record of the application. Actions change the record in
// place, so every holder of it (speech, the sessions' mute switches) sees a
// change at once. Deliberately not comparable: the record is the same object
// before and after a change, so a subscriber must be told after every dispatch.
struct AppPreferencesState {
    std::shared_ptr<AppPreferences> prefs;
};
