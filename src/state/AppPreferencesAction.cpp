/*
 * Each preferences action changes the shared AppPreferences record in place, and the reducer made
 * here passes a dispatched action to that action's apply. The startup-picker toggle and
 * SetWorldPickerAtStartup go through this file's setFlag helper; the speech actions call the
 * record's own setters. A toggle's inverse is built from the value the toggle carries, while the
 * rate and voice inverses take the earlier value from the adapter. SetWorldPickerAtStartup is the
 * one action after which the reducer calls the save callback.
 */
#include "state/AppPreferencesAction.h"

#include "model/PrefsFlags.h"

#include <utility>

namespace {

// The whole flag set is read, one flag is changed and the set is written back, so every other flag
// keeps its value.
void setFlag(AppPreferences& prefs, PrefsFlags::Flag flag, bool enabled)
{
    PrefsFlags flags = prefs.flags();
    flags.setBits(flag, enabled);
    prefs.setFlags(flags);
}

} // namespace

void SetShowStartupPickerAction::apply(AppPreferences& prefs) const
{
    setFlag(prefs, PrefsFlags::startupPicker, enabled);
}

std::optional<AppPreferencesAction>
SetShowStartupPickerAction::inverse(const UndoableAppPreferencesStateAdapter&) const
{
    // Undoing "on" is "off" and the reverse, under the same name the presenter dispatches.
    return AppPreferencesAction(SetShowStartupPickerAction{
        !enabled, QStringLiteral("Toggle Show World Picker at Startup")});
}

void SetContinuousSpeechEnabledAction::apply(AppPreferences& prefs) const
{
    prefs.setContinuousSpeechEnabled(enabled);
}

std::optional<AppPreferencesAction>
SetContinuousSpeechEnabledAction::inverse(const UndoableAppPreferencesStateAdapter&) const
{
    return AppPreferencesAction(
        SetContinuousSpeechEnabledAction{!enabled, QStringLiteral("Toggle Continuous Speech")});
}

void SetContinuousSpeechRateAction::apply(AppPreferences& prefs) const
{
    prefs.setContinuousSpeechRate(rate);
}

std::optional<AppPreferencesAction>
SetContinuousSpeechRateAction::inverse(const UndoableAppPreferencesStateAdapter& context) const
{
    // The adapter holds the state from before the change, so undoing a change of the rate from 50
    // to 80 sets 50 back.
    return AppPreferencesAction(SetContinuousSpeechRateAction{
        context.continuousSpeechRate, QStringLiteral("Change Speech Rate")});
}

void SetContinuousSpeechVoiceAction::apply(AppPreferences& prefs) const
{
    prefs.setContinuousSpeechVoice(voice);
}

std::optional<AppPreferencesAction>
SetContinuousSpeechVoiceAction::inverse(const UndoableAppPreferencesStateAdapter& context) const
{
    return AppPreferencesAction(SetContinuousSpeechVoiceAction{
        context.continuousSpeechVoice, QStringLiteral("Change Speech Voice")});
}

void SetWorldPickerAtStartup::apply(AppPreferences& prefs) const
{
    // This sets the startupEventsWindow flag, not startupPicker, and the struct has no inverse or
    // undo name.
    setFlag(prefs, PrefsFlags::startupEventsWindow, enabled);
}

AppPreferencesReducer makeAppPreferencesReducer(PreferencesFiles files,
                                                std::function<void()> savePreferences)
{
    return [files = std::move(files), save = std::move(savePreferences)](
               const AppPreferencesAction& action,
               const std::optional<AppPreferencesState>& state) -> AppPreferencesState {
        // The first call, with no state, only makes the record from `files`; the action itself is
        // not applied.
        if (!state)
            return AppPreferencesState{std::make_shared<AppPreferences>(files)};
        // Normally unwrapped by the undo middleware; a store without it still replays.
        const AppPreferencesActionVariant* held = &action;
        // Every layer of NotUndoable is removed, so an action wrapped twice still reaches its
        // change.
        while (const auto* replay = std::get_if<NotUndoable<AppPreferencesAction>>(held))
            held = replay->action.get();
        std::visit(
            [&](const auto& change) {
                using Change = std::decay_t<decltype(change)>;
                // StoreInit changes nothing; every other kind applies itself to the one shared
                // record.
                if constexpr (!std::is_same_v<Change, StoreInit> &&
                              !std::is_same_v<Change, NotUndoable<AppPreferencesAction>>) {
                    change.apply(*state->prefs);
                    if constexpr (std::is_same_v<Change, SetWorldPickerAtStartup>)
                        if (save)
                            save();
                }
            },
            *held);
        // The copy returned holds the same shared record, so every holder sees the change already
        // made.
        return *state;
    };
}
