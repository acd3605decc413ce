#include "app/DesktopDocument.h"

#include "output/OutputPipeline.h"
#include "state/AppContext.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"

DesktopDocument::DesktopDocument(std::shared_ptr<Document> document, QString filePath,
                                 SessionServices services, TextSpeaker* speaker, MainMenu* mainMenu)
    : m_document(std::move(document))
    , m_filePath(std::move(filePath))
    , m_window(std::make_unique<WindowController>(m_document, m_filePath, mainMenu))
    , m_worldSession(std::make_unique<WorldSession>(
          *m_document, m_window->sessionViewController().outputViewController(),
          static_cast<WorldSession::Listener&>(*this), services, speaker))
{
    m_window->setSession(m_worldSession.get());
    if (services.context) {
        AppContext* context = services.context;
        m_window->setTerminationCheck([context] { return context->isTerminating(); });
    }
    connect(m_window.get(), &WindowController::windowClosed, this, &DesktopDocument::windowClosed);
}

DesktopDocument::~DesktopDocument()
{
    // The session reports to the window until it is gone.
    m_worldSession.reset();
}

void DesktopDocument::showWindowAndConnect()
{
    m_window->applyWorld(*m_document->world());
    m_worldSession->output().output(banner.toString());
    m_window->show();
    m_worldSession->connectAndRun();
}

void DesktopDocument::bringToFront()
{
    m_window->show();
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

void DesktopDocument::showState(const DocumentWindowState& state)
{
    m_filePath = state.filePath;
    m_window->showDocumentState(state);
}

void DesktopDocument::worldReplaced()
{
    m_window->applyWorld(*m_document->world());
}

void DesktopDocument::dispose()
{
    deleteLater();
}

void DesktopDocument::statusChanged(ConnectionStatus status)
{
    m_window->statusChanged(status);
}

bool DesktopDocument::showsError(const QString&)
{
    return false;
}

void DesktopDocument::windowClosed()
{
    m_worldSession->close();
    emit closed();
}
