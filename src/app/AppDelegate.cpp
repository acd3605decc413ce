#include "app/AppDelegate.h"

#include "app/DesktopDocument.h"
#include "app/DesktopPrompts.h"
#include "app/DocumentController.h"
#include "platform/QtSoundPlayer.h"
#include "platform/QtSpeechEngine.h"
#include "reactions/speech/SoundLibrary.h"
#include "reactions/speech/SpeakerMan.h"
#include "state/AppContext.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"

#include <QApplication>
#include <QFileDialog>

AppDelegate::AppDelegate()
    : m_context(std::make_unique<AppContext>())
    , m_speechEngine(std::make_unique<QtSpeechEngine>())
    , m_soundPlayer(std::make_unique<QtSoundPlayer>())
    , m_prompts(std::make_unique<DesktopPrompts>())
{
    m_context->loadPreferences();
    AppContext* context = m_context.get();
    m_speakerMan = std::make_unique<SpeakerMan>(
        *m_speechEngine, *m_soundPlayer,
        SoundLibrary(QtSoundPlayer::clickFile(), SoundLibrary::standardFolders()),
        [context] { return context->prefs().continuousSpeechRate(); });
    m_documentController = std::make_unique<DocumentController>(
        *m_prompts, [this](const std::shared_ptr<Document>& document, const QString& filePath) {
            return makeWindow(document, filePath);
        });
}

AppDelegate::~AppDelegate()
{
    // The sessions speak through the speech manager until they are gone.
    m_documentController.reset();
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
    for (Document* document : m_documentController->documents())
        if (auto* desktop = dynamic_cast<DesktopDocument*>(m_documentController->window(document)))
            open.push_back(desktop);
    return open;
}

std::unique_ptr<DocumentWindow> AppDelegate::makeWindow(const std::shared_ptr<Document>& document,
                                                        const QString& filePath)
{
    auto opened = std::make_unique<DesktopDocument>(
        document, filePath, SessionServices{m_context.get(), m_speakerMan.get()},
        m_speakerMan.get());
    DocumentController* controller = m_documentController.get();
    Document* key = document.get();
    WindowController* window = &opened->window();
    connect(opened.get(), &DesktopDocument::closed, controller,
            [controller, key] { controller->documentClosed(key); });
    window->setCloseCheck([controller, key] { return controller->shouldClose(key); });
    connect(window, &WindowController::openRequested, this, &AppDelegate::showOpenDialog);
    connect(window, &WindowController::quitRequested, this, &AppDelegate::quit);
    connect(window, &WindowController::saveRequested, controller,
            [controller, key] { controller->save(key); });
    connect(window, &WindowController::saveAsRequested, controller,
            [controller, key] { controller->saveAs(key); });
    connect(window, &WindowController::duplicateRequested, controller,
            [controller, key] { controller->duplicate(key); });
    connect(window, &WindowController::revertRequested, controller,
            [controller, key] { controller->revertToSaved(key); });
    connect(window, &WindowController::openRecentRequested, controller,
            &DocumentController::openFile);
    connect(window, &WindowController::clearRecentRequested, controller,
            &DocumentController::clearRecentFiles);
    return opened;
}

void AppDelegate::showOpenDialog()
{
    const QStringList paths = QFileDialog::getOpenFileNames(nullptr, tr("Open World"), QString(),
                                                            tr("Worlds (*.world);;All files (*)"));
    openFiles(paths);
}

void AppDelegate::quit()
{
    if (!m_documentController->shouldQuit())
        return;
    m_context->applicationWillTerminate();
    QApplication::closeAllWindows();
    QApplication::quit();
}
