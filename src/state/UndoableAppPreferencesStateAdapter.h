#pragma once

#include "state/AppPreferencesState.h"

// The preferences as they were before an action. The record itself changes in
// place, so the values an undo needs are read when the adapter is made, before
// the action is applied.
struct UndoableAppPreferencesStateAdapter {
    explicit UndoableAppPreferencesStateAdapter(const AppPreferencesState& captured)
        : state(captured)
        , continuousSpeechRate(captured.prefs->continuousSpeechRate())
        , continuousSpeechVoice(captured.prefs->continuousSpeechVoice())
    {}

    AppPreferencesState state;
    int continuousSpeechRate;
    QString continuousSpeechVoice;
};
