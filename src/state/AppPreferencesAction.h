#pragma once

#include "model/PreferencesFiles.h"
#include "state/AppPreferencesState.h"
#include "state/NotUndoable.h"
#include "state/StoreInit.h"
#include "state/UndoableAppPreferencesStateAdapter.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

struct AppPreferencesAction;

// The preference windows' edits. The two toggles undo by inverting the value
// they carry, the rate and the voice by setting back the record's value from
// before.

struct SetShowStartupPickerAction {
    bool enabled = false;
    QString name;

    void apply(AppPreferences& prefs) const;
    QString undoName() const { return name; }
    std::optional<AppPreferencesAction>
    inverse(const UndoableAppPreferencesStateAdapter& context) const;
};

struct SetContinuousSpeechEnabledAction {
    bool enabled = false;
    QString name;

    void apply(AppPreferences& prefs) const;
    QString undoName() const { return name; }
    std::optional<AppPreferencesAction>
    inverse(const UndoableAppPreferencesStateAdapter& context) const;
};

struct SetContinuousSpeechRateAction {
    int rate = 0;
    QString name;

    void apply(AppPreferences& prefs) const;
    QString undoName() const { return name; }
    std::optional<AppPreferencesAction>
    inverse(const UndoableAppPreferencesStateAdapter& context) const;
};

struct SetContinuousSpeechVoiceAction {
    QString voice;
    QString name;

    void apply(AppPreferences& prefs) const;
    QString undoName() const { return name; }
    std::optional<AppPreferencesAction>
    inverse(const UndoableAppPreferencesStateAdapter& context) const;
};

// Whether the universal events window opens at start-up: set while it is open,
// so it comes back at the next start exactly when it was open at quit. Written
// to the file at once; not undoable.
struct SetWorldPickerAtStartup {
    bool enabled = false;

    void apply(AppPreferences& prefs) const;
};

using AppPreferencesActionVariant =
    std::variant<StoreInit, SetShowStartupPickerAction, SetContinuousSpeechEnabledAction,
                 SetContinuousSpeechRateAction, SetContinuousSpeechVoiceAction,
                 SetWorldPickerAtStartup, NotUndoable<AppPreferencesAction>>;

// Every action the preferences store takes.
struct AppPreferencesAction : AppPreferencesActionVariant {
    using AppPreferencesActionVariant::AppPreferencesActionVariant;
};

// The preferences reducer. No state yet: a new record with its initial values, kept in `files`.
// Otherwise the action changes the record in place and the state keeps holding
// it. `savePreferences` writes the file; it runs after SetWorldPickerAtStartup,
// which must reach the disk at once.
using AppPreferencesReducer = std::function<AppPreferencesState(
    const AppPreferencesAction&, const std::optional<AppPreferencesState>&)>;
AppPreferencesReducer makeAppPreferencesReducer(PreferencesFiles files,
                                                std::function<void()> savePreferences);
