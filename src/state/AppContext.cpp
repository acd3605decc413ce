/*
 * Owns three stores for application preferences, universal reactions and the world list, each
 * wrapped in undo middleware that reaches one shared undo manager. Preferences are saved at once
 * by savePreferences, at quit, or by a single-shot timer. After savePreferencesAfterChanges
 * subscribes to all three stores, every dispatch restarts that timer. A run of failed saves
 * reaches the failure handler once. The class also maps the startup and mute choices onto
 * preference flags and passes record lists into and out of the stores.
 */
#include "state/AppContext.h"

#include "state/UndoMiddleware.h"

// The reducer's save callback and each middleware's lambda capture this; the middleware gets the
// undo manager through that lambda.
AppContext::AppContext(PreferencesFiles files)
    : m_appPrefsStore(
          makeAppPreferencesReducer(std::move(files), [this] { savePreferences(); }),
          {undoMiddleware<AppPreferencesState, AppPreferencesAction,
                          UndoableAppPreferencesStateAdapter>([this] { return &m_undoManager; })})
    , m_universalReactionsStore(
          reactionsReducer,
          {undoMiddleware<ReactionsState, ReactionsAction, UndoableReactionsStateAdapter>(
              [this] { return &m_undoManager; })})
    , m_worldPickerStore(worldsReducer,
                         {undoMiddleware<WorldsState, WorldsAction, UndoableWorldsStateAdapter>(
                             [this] { return &m_undoManager; })})
{
    m_appPrefsStore.initialDispatch();
    m_universalReactionsStore.initialDispatch();
    m_worldPickerStore.initialDispatch();
    // QTimer::start restarts a running timer, so a burst of changes ends in a single save, one
    // delay after the last change.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.callOnTimeout([this] { savePreferences(); });
}

AppContext::~AppContext() = default;

const QStringList& AppContext::reservedKeyList()
{
    static const QStringList keys{QStringLiteral("return"),     QStringLiteral("space"),
                                  QStringLiteral("up arrow"),   QStringLiteral("down arrow"),
                                  QStringLiteral("left arrow"), QStringLiteral("right arrow")};
    return keys;
}

AppPreferences::Source AppContext::loadPreferences()
{
    return prefs().load(*this);
}

void AppContext::savePreferences()
{
    // The file now holds everything a pending save would write.
    m_saveTimer.stop();
    tellSaveOutcome(prefs().save(*this));
}

void AppContext::savePreferencesAfterChanges(std::chrono::milliseconds delay)
{
    // The interval is updated on every call, so a later call only changes the delay and does not
    // subscribe again.
    m_saveTimer.setInterval(delay);
    if (m_savesAfterChanges)
        return;
    // Per-record edits change the records in place, so a state can equal the one before; this
    // selection has no equality, so every dispatch counts.
    struct Dispatched {};
    const auto dispatched = [](const auto&) { return Dispatched{}; };
    const auto changed = [this](const Dispatched&) { preferencesChanged(); };
    m_appPrefsStore.subscribe(dispatched, changed);
    m_universalReactionsStore.subscribe(dispatched, changed);
    m_worldPickerStore.subscribe(dispatched, changed);
    // Subscribing delivered the states as they are, which are no change.
    m_saveTimer.stop();
    m_savesAfterChanges = true;
}

void AppContext::setPreferencesSaveFailureHandler(std::function<void(const QString&)> handler)
{
    m_saveFailed = std::move(handler);
}

void AppContext::preferencesChanged()
{
    // No save is scheduled before the subscription or once quitting has begun, so nothing can be
    // written after the final save.
    if (m_savesAfterChanges && !m_isTerminating)
        m_saveTimer.start();
}

void AppContext::tellSaveOutcome(const Result<void>& saved)
{
    // A success re-arms the report, so the next failure after it is told again.
    if (saved) {
        m_saveFailureTold = false;
        return;
    }
    // Further failures in the same run, or failures with no handler set, are not reported.
    if (m_saveFailureTold || !m_saveFailed)
        return;
    m_saveFailureTold = true;
    m_saveFailed(saved.error().message);
}

AppContext::StartupWindows AppContext::startupWindows() const
{
    const PrefsFlags flags = prefs().flags();
    const bool universalEvents = flags.contains(PrefsFlags::startupEventsWindow);
    // A launch that opened nothing would end at once without a word; the picker is where a player
    // goes from there.
    return {flags.contains(PrefsFlags::startupPicker) || !universalEvents, universalEvents};
}

void AppContext::universalEventsWindowShown()
{
    m_appPrefsStore.dispatch(SetWorldPickerAtStartup{true});
}

void AppContext::universalEventsWindowClosed()
{
    // A window closed by quitting leaves the value that showing it set.
    if (!m_isTerminating)
        m_appPrefsStore.dispatch(SetWorldPickerAtStartup{false});
}

void AppContext::applicationWillTerminate()
{
    m_isTerminating = true;
    // The pending timer is stopped so it cannot fire after this final save.
    m_saveTimer.stop();
    // A failed save keeps the previous file; there is no one to tell at quit.
    (void)prefs().save(*this);
}

bool AppContext::muteSound() const
{
    return prefs().flags().contains(PrefsFlags::muteSound);
}

void AppContext::setMuteSound(bool muted)
{
    setFlag(PrefsFlags::muteSound, muted);
}

bool AppContext::muteSpeaking() const
{
    return prefs().flags().contains(PrefsFlags::muteSpeaking);
}

void AppContext::setMuteSpeaking(bool muted)
{
    setFlag(PrefsFlags::muteSpeaking, muted);
}

void AppContext::setFlag(PrefsFlags::Flag flag, bool on)
{
    PrefsFlags flags = prefs().flags();
    flags.setBits(flag, on);
    prefs().setFlags(flags);
    // Called directly so that a flag change schedules a save just as a dispatch would.
    preferencesChanged();
}

void AppContext::setWorlds(std::vector<std::shared_ptr<World>> worlds)
{
    m_worldPickerStore.dispatch(SetWorldsAction{std::move(worlds)});
}

void AppContext::setMacros(std::vector<std::shared_ptr<Macro>> macros)
{
    m_universalReactionsStore.dispatch(SetMacrosAction{std::move(macros)});
}

void AppContext::setTriggers(std::vector<std::shared_ptr<Trigger>> triggers)
{
    m_universalReactionsStore.dispatch(SetTriggersAction{std::move(triggers)});
}

std::optional<std::vector<std::shared_ptr<World>>> AppContext::worlds() const
{
    // Returns none when the store holds no state yet.
    if (const auto& state = m_worldPickerStore.state())
        return state->worldList.items;
    return std::nullopt;
}

std::optional<std::vector<std::shared_ptr<Trigger>>> AppContext::triggers() const
{
    if (const auto& state = m_universalReactionsStore.state())
        return state->triggerList.items;
    return std::nullopt;
}

std::optional<std::vector<std::shared_ptr<Macro>>> AppContext::macros() const
{
    if (const auto& state = m_universalReactionsStore.state())
        return state->macroList.items;
    return std::nullopt;
}
