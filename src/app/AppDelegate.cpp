#include "app/AppDelegate.h"

#include "app/DesktopDocument.h"
#include "platform/QtSoundPlayer.h"
#include "platform/QtSpeechEngine.h"
#include "reactions/speech/SoundLibrary.h"
#include "reactions/speech/SpeakerMan.h"
#include "state/AppContext.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>

AppDelegate::AppDelegate()
    : m_context(std::make_unique<AppContext>())
    , m_speechEngine(std::make_unique<QtSpeechEngine>())
    , m_soundPlayer(std::make_unique<QtSoundPlayer>())
{
    m_context->loadPreferences();
    AppContext* context = m_context.get();
    m_speakerMan = std::make_unique<SpeakerMan>(
        *m_speechEngine, *m_soundPlayer,
        SoundLibrary(QtSoundPlayer::clickFile(), SoundLibrary::standardFolders()),
        [context] { return context->prefs().continuousSpeechRate(); });
}

AppDelegate::~AppDelegate()
{
    // The sessions speak through the speech manager until they are gone.
    m_documents.clear();
}

int AppDelegate::openFiles(const QStringList& paths)
{
    return static_cast<int>(std::count_if(paths.begin(), paths.end(),
                                          [this](const QString& path) { return openFile(path); }));
}

bool AppDelegate::openFile(const QString& path)
{
    auto document = std::make_shared<Document>();
    if (const Result<void> read = document->readFromFile(path); !read) {
        reportOpenFailure(path, read.error().message);
        return false;
    }
    const QString filePath = QFileInfo(path).absoluteFilePath();
    auto opened = std::make_unique<DesktopDocument>(
        document, filePath, SessionServices{m_context.get(), m_speakerMan.get()},
        m_speakerMan.get());
    DesktopDocument* desktopDocument = opened.get();
    connect(desktopDocument, &DesktopDocument::closed, this,
            [this, desktopDocument] { forget(desktopDocument); });
    connect(&desktopDocument->window(), &WindowController::openRequested, this,
            &AppDelegate::showOpenDialog);
    connect(&desktopDocument->window(), &WindowController::quitRequested, this, &AppDelegate::quit);
    m_documents.push_back(std::move(opened));
    desktopDocument->showWindowAndConnect();
    return true;
}

void AppDelegate::showOpenDialog()
{
    const QStringList paths = QFileDialog::getOpenFileNames(nullptr, tr("Open World"), QString(),
                                                            tr("Worlds (*.world);;All files (*)"));
    openFiles(paths);
}

void AppDelegate::quit()
{
    m_context->applicationWillTerminate();
    QApplication::closeAllWindows();
    QApplication::quit();
}

void AppDelegate::reportOpenFailure(const QString& path, const QString& reason)
{
    const QString message =
        tr("The world document “%1” could not be opened.").arg(QFileInfo(path).fileName());
    std::fprintf(stderr, "quorlan: %s: %s\n", qUtf8Printable(path), qUtf8Printable(reason));
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Quorlan"), message, QMessageBox::Ok);
    box->setInformativeText(reason);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("openFailure"));
    box->open();
}

// A document goes once its window and session have closed, after the signal that said so.
void AppDelegate::forget(DesktopDocument* document)
{
    const auto found =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [document](const auto& open) { return open.get() == document; });
    if (found == m_documents.end())
        return;
    found->release()->deleteLater();
    m_documents.erase(found);
}
