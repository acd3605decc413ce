#pragma once

#include "model/AppPreferences.h"
#include "model/PreferencesFiles.h"
#include "model/PreferencesLists.h"
#include "model/WorldMan.h"
#include "state/AppPreferencesAction.h"
#include "state/ReactionsAction.h"
#include "state/Store.h"
#include "state/UndoManager.h"
#include "state/WorldsAction.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

// What the application shares between its windows, without the windows: the preferences, the
// universal triggers and macros and the world list, each in a store of its own, all three
// recording into one undo manager, so Undo in any application window acts on one history; the
// worlds with an open connection; and the rules for start-up and quit that the desktop shell
// follows. The shell makes one context for the life of the process.
class AppContext : public PreferencesLists {
public:
    using PreferencesStore = Store<AppPreferencesState, AppPreferencesAction>;
    using ReactionsStore = Store<ReactionsState, ReactionsAction>;
    using WorldsStore = Store<WorldsState, WorldsAction>;

    // The application windows the preferences ask for at start-up.
    struct StartupWindows {
        bool worldPicker = false;
        bool universalEvents = false;

        friend bool operator==(const StartupWindows&, const StartupWindows&) = default;
    };

    explicit AppContext(PreferencesFiles files = PreferencesFiles::standard());
    ~AppContext() override;

    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The key descriptions that no macro may take.
    static const QStringList& reservedKeyList();

    UndoManager& undoManager() { return m_undoManager; }
    PreferencesStore& appPrefsStore() { return m_appPrefsStore; }
    ReactionsStore& universalReactionsStore() { return m_universalReactionsStore; }
    WorldsStore& worldPickerStore() { return m_worldPickerStore; }
    // The one preferences record, held by the preferences store.
    AppPreferences& prefs() const { return *m_appPrefsStore.state()->prefs; }
    // The worlds whose sessions are connected; sessions add and remove themselves.
    WorldMan& worldMan() { return m_worldMan; }
    bool isTerminating() const { return m_isTerminating; }

    // Reads the preferences file (or its fallbacks) into the record and the stores.
    AppPreferences::Source loadPreferences();
    // Writes the preferences file; a failure leaves the old file and goes to the failure handler.
    void savePreferences();

    static constexpr std::chrono::milliseconds defaultPreferencesSaveDelay{1000};
    // From now on every change of the three stores or the mute switches writes the preferences
    // file once the changes have paused for `delay`, so a crash loses at most that moment's edits.
    // Off until asked for: the headless client and a test harness never write behind the caller.
    void savePreferencesAfterChanges(std::chrono::milliseconds delay = defaultPreferencesSaveDelay);
    // Told the reason when a save fails, once: failures after it are not told again until a save
    // has succeeded. Not told at quit, when there is no one left to tell.
    void setPreferencesSaveFailureHandler(std::function<void(const QString& reason)> handler);

    // The world picker opens when the preferences ask for it, and also when nothing else would.
    StartupWindows startupWindows() const;
    // The universal events window comes back at the next start exactly when it was open at quit.
    void universalEventsWindowShown();
    void universalEventsWindowClosed();
    // From now on, windows that close do not change the start-up flags.
    void applicationWillTerminate();

    // The mute switches change the record directly: they are saved, but not undoable.
    bool muteSound() const;
    void setMuteSound(bool muted);
    bool muteSpeaking() const;
    void setMuteSpeaking(bool muted);

    void setWorlds(std::vector<std::shared_ptr<World>> worlds) override;
    void setMacros(std::vector<std::shared_ptr<Macro>> macros) override;
    void setTriggers(std::vector<std::shared_ptr<Trigger>> triggers) override;
    std::optional<std::vector<std::shared_ptr<World>>> worlds() const override;
    std::optional<std::vector<std::shared_ptr<Trigger>>> triggers() const override;
    std::optional<std::vector<std::shared_ptr<Macro>>> macros() const override;

private:
    void setFlag(PrefsFlags::Flag flag, bool on);
    void preferencesChanged();
    void tellSaveOutcome(const Result<void>& saved);

    UndoManager m_undoManager;
    PreferencesStore m_appPrefsStore;
    ReactionsStore m_universalReactionsStore;
    WorldsStore m_worldPickerStore;
    WorldMan m_worldMan;
    bool m_isTerminating = false;
    bool m_savesAfterChanges = false;
    QTimer m_saveTimer;
    std::function<void(const QString&)> m_saveFailed;
    bool m_saveFailureTold = false;
};
