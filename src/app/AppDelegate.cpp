/*
 * Owns the application-wide objects (the preferences context, the speech engine, the sound player,
 * the prompts and the main menu), builds the speech manager and the document controller from them,
 * and connects the menu's actions. Every utility window (preferences, speech preferences,
 * universal events, world picker, keyboard help) goes through one helper and is kept in a
 * QPointer, so a later request raises the same window instead of making a second one. Document
 * windows come from makeWindow, which the document controller calls back. Quitting runs through
 * quit, which lets the controller refuse before the preferences are saved and the windows closed.
 */
#include "app/AppDelegate.h"

#include "app/DesktopDocument.h"
#include "app/DesktopPrompts.h"
#include "platform/QtSoundPlayer.h"
#include "platform/QtSpeechEngine.h"
#include "reactions/speech/SoundLibrary.h"
#include "reactions/speech/SpeakerMan.h"
#include "state/AppContext.h"
#include "state/ScrollbackSetting.h"
#include "views/ApplicationWindow.h"
#include "views/KeyboardHelpView.h"
#include "views/MainMenu.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "views/WindowController.h"
#include "views/eventsWindow/EventsSplitViewController.h"
#include "views/preferences/AppPrefsViewController.h"
#include "views/preferences/SpeechPrefsViewController.h"
#include "views/worldPicker/WorldPickerViewController.h"
#include "worldDocument/DocumentController.h"
#include "worldDocument/OpenWorld.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

AppDelegate::AppDelegate(PreferencesFiles preferencesFiles)
    : m_context(std::make_unique<AppContext>(std::move(preferencesFiles)))
    , m_speechEngine(std::make_unique<QtSpeechEngine>())
    , m_soundPlayer(std::make_unique<QtSoundPlayer>())
    , m_prompts(std::make_unique<DesktopPrompts>())
    , m_mainMenu(std::make_unique<MainMenu>())
{
    // Preferences are loaded before anything below reads them. Under the test harness there is no
    // save-failure handler and no automatic saving after changes.
    m_context->loadPreferences();
    // The test harness must never write the user's preferences.
    if (!runsUnderTestHarness()) {
        m_context->setPreferencesSaveFailureHandler(&AppDelegate::tellPreferencesNotSaved);
        m_context->savePreferencesAfterChanges();
    }
    // The rate callback reads the preferences on every call rather than once, so a rate changed
    // later applies to the next speech.
    AppContext* context = m_context.get();
    m_speakerMan = std::make_unique<SpeakerMan>(
        *m_speechEngine, *m_soundPlayer,
        SoundLibrary(QtSoundPlayer::clickFile(), SoundLibrary::standardFolders()),
        [context] { return context->prefs().continuousSpeechRate(); });
    // The controller holds the speech manager's pointer, so it must be built after m_speakerMan
    // and destroyed before it (see the destructor).
    m_documentController = std::make_unique<DocumentController>(
        *m_prompts, [this](OpenWorld& world) { return makeWindow(world); },
        SessionServices{m_context.get(), m_speakerMan.get()}, m_speakerMan.get());
    // Runs last because the recent-files callbacks go through m_documentController.
    connectMainMenu();
}

AppDelegate::~AppDelegate()
{
    // The sessions speak through the speech manager until they are gone.
    m_documentController.reset();
    // A QPointer whose window is already gone gives null, and deleting null does nothing, so each
    // window is freed at most once.
    for (ApplicationWindow* window :
         {m_appPrefsWindow.data(), m_speechPrefsWindow.data(), m_universalEventsWindow.data(),
          m_worldPickerWindow.data(), m_keyboardHelpWindow.data()})
        delete window;
}

bool AppDelegate::runsUnderTestHarness()
{
    return qEnvironmentVariableIsSet(testHarnessVariable);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // With the harness set, no startup window opens at all.
    if (runsUnderTestHarness())
        return;
    // The context decides which startup windows to show: either one, both or neither.
    const AppContext::StartupWindows windows = m_context->startupWindows();
    if (windows.worldPicker)
        showWorldPicker();
    if (windows.universalEvents)
        showUniversalEvents();
}

// Shown on the window the user is working in, which is where the edit was made.
void AppDelegate::tellPreferencesNotSaved(const QString& reason)
{
    // The parent may be null when no window is active; the box is then top-level. open() does not
    // block, and WA_DeleteOnClose frees the box when it is dismissed, so each failure gets its own
    // box.
    auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                tr("Your preferences could not be saved."), QMessageBox::Ok,
                                QApplication::activeWindow());
    box->setObjectName(QStringLiteral("preferencesNotSaved"));
    box->setInformativeText(
        tr("%1\n\nQuorlan tries again after your next change and when it quits.").arg(reason));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void AppDelegate::connectMainMenu()
{
    MainMenu& menu = *m_mainMenu;
    connect(menu.about(), &QAction::triggered, this, &AppDelegate::showAbout);
    connect(menu.keyboardHelp(), &QAction::triggered, this, [this] { showKeyboardHelp(); });
    connect(menu.preferences(), &QAction::triggered, this, [this] { showAppPreferences(); });
    connect(menu.speechPreferences(), &QAction::triggered, this,
            [this] { showSpeechPreferences(); });
    connect(menu.quit(), &QAction::triggered, this, &AppDelegate::quit);
    connect(menu.newWorld(), &QAction::triggered, this, [this] { showWorldPicker(); });
    connect(menu.open(), &QAction::triggered, this, &AppDelegate::showOpenDialog);
    connect(menu.worldPicker(), &QAction::triggered, this, [this] { showWorldPicker(); });
    connect(menu.universalEvents(), &QAction::triggered, this, [this] { showUniversalEvents(); });
    connect(menu.flushSpeech(), &QAction::triggered, this, &AppDelegate::flushSpeech);
    // The check states are set before toggled is connected, so this initial setting does not write
    // the same values back into the context.
    menu.muteSound()->setChecked(m_context->muteSound());
    menu.muteSpeaking()->setChecked(m_context->muteSpeaking());
    AppContext* context = m_context.get();
    connect(menu.muteSound(), &QAction::toggled, this,
            [context](bool muted) { context->setMuteSound(muted); });
    connect(menu.muteSpeaking(), &QAction::toggled, this,
            [context](bool muted) { context->setMuteSpeaking(muted); });
    // Given as callbacks, so the menu asks for the list whenever it needs it instead of holding a
    // copy.
    menu.setRecentFiles({[this] { return m_documentController->recentFiles(); },
                         [this](const QString& path) { m_documentController->openFile(path); },
                         [this] { m_documentController->clearRecentFiles(); }});
}

ApplicationWindow&
AppDelegate::showApplicationWindow(QPointer<ApplicationWindow>& window,
                                   const ApplicationWindow::Kind& kind,
                                   const std::function<std::unique_ptr<QWidget>()>& content)
{
    // The window is made, and content is called, only when the pointer is null: on the first
    // request or after the window was deleted. Example: a second Preferences click skips creation
    // and only shows, raises and activates the existing window.
    if (!window)
        window = new ApplicationWindow(kind, content(), *m_mainMenu, m_context->undoManager());
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

ApplicationWindow& AppDelegate::showAppPreferences()
{
    return showApplicationWindow(
        m_appPrefsWindow, {tr("Preferences"), QStringLiteral("AppPrefsWindowFrame"), {460, 140}},
        [this] {
            auto content = std::make_unique<AppPrefsViewController>();
            content->setStore(&m_context->appPrefsStore());
            return content;
        });
}

ApplicationWindow& AppDelegate::showSpeechPreferences()
{
    return showApplicationWindow(
        m_speechPrefsWindow,
        {tr("Speech Preferences"), QStringLiteral("SpeechPrefsWindowFrame"), {460, 170}}, [this] {
            auto content = std::make_unique<SpeechPrefsViewController>(speechPrefsAudio());
            content->setStore(&m_context->appPrefsStore());
            return content;
        });
}

ApplicationWindow& AppDelegate::showUniversalEvents()
{
    // Taken before the helper runs, because afterwards the pointer is never null. It makes the
    // closed connection and the shown notice happen once per created window, not on every raise.
    const bool opening = !m_universalEventsWindow;
    ApplicationWindow& window =
        showApplicationWindow(m_universalEventsWindow,
                              {tr("Universal Events"), QStringLiteral("EventsWindowFrame"),
                               EventsSplitViewController::windowSize},
                              [this] {
                                  auto content =
                                      std::make_unique<EventsSplitViewController>(eventsAudio());
                                  content->setStore(&m_context->universalReactionsStore());
                                  return content;
                              });
    if (opening) {
        AppContext* context = m_context.get();
        connect(&window, &ApplicationWindow::closed, this,
                [context] { context->universalEventsWindowClosed(); });
        context->universalEventsWindowShown();
    }
    return window;
}

ApplicationWindow& AppDelegate::showWorldPicker()
{
    return showApplicationWindow(m_worldPickerWindow,
                                 {tr("World Picker"), QStringLiteral("WorldPickerFrame")}, [this] {
                                     auto content = std::make_unique<WorldPickerViewController>();
                                     content->setStore(&m_context->worldPickerStore());
                                     content->setWorldOpener([this](std::shared_ptr<World> world) {
                                         m_documentController->openUntitled(std::move(world));
                                     });
                                     return content;
                                 });
}

ApplicationWindow& AppDelegate::showKeyboardHelp()
{
    return showApplicationWindow(m_keyboardHelpWindow,
                                 {tr("Keyboard"), QStringLiteral("KeyboardHelpFrame"), {560, 420}},
                                 [] { return std::make_unique<KeyboardHelpView>(); });
}

// Sound names are taken when this is called; voices come through a callback that asks the speech
// manager each time.
EventsAudio AppDelegate::eventsAudio() const
{
    SpeakerMan* speaker = m_speakerMan.get();
    return {speaker->soundNames(), [speaker] { return speaker->voices(); }, speaker};
}

SpeechPrefsAudio AppDelegate::speechPrefsAudio() const
{
    SpeakerMan* speaker = m_speakerMan.get();
    // Same voices callback as for events; the speech preferences get no sound names.
    return {[speaker] { return speaker->voices(); }, speaker};
}

// Read for each window, so a length chosen in the preferences applies to the next one opened.
void AppDelegate::applyScrollbackSetting(WindowController& window)
{
    // A default QSettings, read at the time of each call rather than cached.
    QSettings settings;
    window.sessionViewController().outputViewController().setScrollbackLines(
        ScrollbackSetting(settings).lines());
}

void AppDelegate::showAbout()
{
    QMessageBox::about(QApplication::activeWindow(), tr("About Quorlan"),
                       tr("<h3>Quorlan %1</h3><p>A client for text games played over telnet "
                          "(MUDs).</p>")
                           .arg(QApplication::applicationVersion()));
}

void AppDelegate::flushSpeech()
{
    m_speakerMan->stop();
}

int AppDelegate::openFiles(const QStringList& paths)
{
    return m_documentController->openFiles(paths);
}

bool AppDelegate::openFile(const QString& path)
{
    return m_documentController->openFile(path);
}

std::vector<DesktopDocument*> AppDelegate::documents() const
{
    std::vector<DesktopDocument*> open;
    // Only documents whose window is a DesktopDocument are returned; a document without a window,
    // or with another kind, gives null from the cast and is skipped.
    for (Document* document : m_documentController->documents())
        if (auto* desktop = dynamic_cast<DesktopDocument*>(m_documentController->window(document)))
            open.push_back(desktop);
    return open;
}

std::unique_ptr<DocumentWindow> AppDelegate::makeWindow(OpenWorld& world)
{
    // Scrollback is applied when the window is built, so it follows the setting current at that
    // moment.
    auto opened = std::make_unique<DesktopDocument>(world, m_mainMenu.get());
    opened->window().setEventsAudio(eventsAudio());
    applyScrollbackSetting(opened->window());
    DocumentController* controller = m_documentController.get();
    // The document pointer is captured now as the key the controller uses to find this world when
    // the window closes.
    Document* key = world.document().get();
    // The controller is the connection's context object, so the connection ends if the controller
    // is destroyed first.
    connect(opened.get(), &DesktopDocument::closed, controller,
            [controller, key] { controller->documentClosed(key); });
    return opened;
}

void AppDelegate::showOpenDialog()
{
    // A cancelled dialog gives an empty list, which is still passed on; the count of opened files
    // is ignored.
    const QStringList paths = QFileDialog::getOpenFileNames(nullptr, tr("Open World"), QString(),
                                                            tr("Worlds (*.world);;All files (*)"));
    openFiles(paths);
}

void AppDelegate::quit()
{
    // Closing the windows below closes the last one, which asks to quit again.
    if (m_quitting)
        return;
    // A text being typed in an editor becomes its edit when the field loses the keyboard; that
    // must happen before the documents and the preferences are saved for the last time.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // When the controller declines, nothing is saved and m_quitting stays false, so a later quit
    // starts over.
    if (!m_documentController->shouldQuit())
        return;
    // Set before any window closes, so the quit request that the last window's close sends back
    // returns at once.
    m_quitting = true;
    // Marks the application as terminating and saves the preferences.
    if (!runsUnderTestHarness())
        m_context->applicationWillTerminate();
    // Windows are closed before the event loop is told to stop, so their close handling runs
    // first.
    QApplication::closeAllWindows();
    QApplication::quit();
}
