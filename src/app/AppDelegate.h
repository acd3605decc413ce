#pragma once

#include "model/PreferencesFiles.h"
#include "views/ApplicationWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AppContext;
class DesktopDocument;
class DesktopPrompts;
class DocumentController;
class MainMenu;
class QtSoundPlayer;
class QWidget;
class QtSpeechEngine;
class SpeakerMan;
struct EventsAudio;
struct SpeechPrefsAudio;
class WindowController;
class DocumentWindow;
class OpenWorld;

// The application: its context (preferences, universal triggers and macros, open worlds), its
// speech and sound, the main menu every window carries, the application's own windows and the
// world documents open in session windows.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    static constexpr const char* testHarnessVariable = "QUORLAN_TEST_HARNESS";

    // Each change of the preferences, the world list or the universal triggers and macros is
    // written to the preferences file a moment later; a failure is told once, on the active window.
    explicit AppDelegate(PreferencesFiles preferencesFiles = PreferencesFiles::standard());
    ~AppDelegate() override;

    // Set in the environment by test programs that want a bare application: nothing opens at
    // start-up, and neither an edit nor quitting writes the preferences.
    static bool runsUnderTestHarness();

    // Opens the world picker and the universal events window when the preferences ask for them;
    // never an untitled document.
    void applicationDidFinishLaunching();

    // Opens each file in a session window of its own, which connects at once; a file already
    // open comes to the front. A file that does not open is named in a message and on standard
    // error; the others still open. Returns how many are open.
    int openFiles(const QStringList& paths);
    bool openFile(const QString& path);
    // Asks for world documents to open.
    void showOpenDialog();
    // Once every document with unsaved changes has been saved or given up, marks the application
    // as terminating (so closing windows no longer changes the start-up flags), saves the
    // preferences, closes every window without asking its session first, then leaves.
    void quit();

    // Each application window is made once and brought to the front after that; once closed, the
    // next call makes a new one.
    ApplicationWindow& showAppPreferences();
    ApplicationWindow& showSpeechPreferences();
    ApplicationWindow& showUniversalEvents();
    ApplicationWindow& showWorldPicker();
    ApplicationWindow& showKeyboardHelp();
    void showAbout();
    void flushSpeech();

    AppContext& context() { return *m_context; }
    DocumentController& documentController() { return *m_documentController; }
    MainMenu& mainMenu() { return *m_mainMenu; }
    std::vector<DesktopDocument*> documents() const;

private:
    std::unique_ptr<DocumentWindow> makeWindow(OpenWorld& world);
    // What the events windows offer and play: the speech manager's sounds and voices.
    EventsAudio eventsAudio() const;
    // What the speech preferences offer and say: the speech manager's voices.
    SpeechPrefsAudio speechPrefsAudio() const;
    static void applyScrollbackSetting(WindowController& window);
    void connectMainMenu();
    static void tellPreferencesNotSaved(const QString& reason);
    // The content is made only when the window is.
    ApplicationWindow&
    showApplicationWindow(QPointer<ApplicationWindow>& window, const ApplicationWindow::Kind& kind,
                          const std::function<std::unique_ptr<QWidget>()>& content);

    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QtSpeechEngine> m_speechEngine;
    std::unique_ptr<QtSoundPlayer> m_soundPlayer;
    std::unique_ptr<SpeakerMan> m_speakerMan;
    std::unique_ptr<DesktopPrompts> m_prompts;
    std::unique_ptr<MainMenu> m_mainMenu;
    // Each deletes itself when closed.
    QPointer<ApplicationWindow> m_appPrefsWindow;
    QPointer<ApplicationWindow> m_speechPrefsWindow;
    QPointer<ApplicationWindow> m_universalEventsWindow;
    QPointer<ApplicationWindow> m_worldPickerWindow;
    QPointer<ApplicationWindow> m_keyboardHelpWindow;
    bool m_quitting = false;
    // Last: its documents' sessions use everything above.
    std::unique_ptr<DocumentController> m_documentController;
};
