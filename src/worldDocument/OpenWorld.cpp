/*
 * Ties one Document to its file record, its controller and an optional WorldSession, and condenses
 * them into the OpenWorldState that windows read each time changed is emitted. Document events
 * arrive through the world-replaced handler set in the constructor and cleared in the destructor.
 * Session events arrive with this object as the session's listener, and file events come from the
 * controller through setFile. Save, Save As, Duplicate and Revert pass to the controller when one
 * is set. Closing a connected world takes two steps: the first request disconnects, and the close
 * happens when the session reports ReallyCloseWindow.
 */
#include "worldDocument/OpenWorld.h"

#include "model/World.h"
#include "output/OutputPipeline.h"
#include "state/AppContext.h"
#include "state/UndoCommand.h"
#include "state/UndoManager.h"
#include "worldDocument/Document.h"
#include "worldDocument/DocumentController.h"

#include <QFileInfo>
#include <QPointer>

namespace {

bool isDisconnected(ConnectionStatus status)
{
    // New counts as disconnected, so a fresh session offers Connect.
    return status == ConnectionStatus::New || status == ConnectionStatus::DisconnectComplete;
}

} // namespace

OpenWorld::OpenWorld(std::shared_ptr<Document> document, File file, SessionServices services,
                     TextSpeaker* speaker)
    : m_document(std::move(document))
    , m_file(std::move(file))
    , m_services(services)
    , m_speaker(speaker)
{
    // The handler captures this while the Document is shared, so the destructor clears it.
    m_document->setWorldReplacedHandler([this] { worldReplaced(); });
    // Applied at once, so a version 1 world is uneditable from the start.
    applyReadOnly();
}

OpenWorld::~OpenWorld()
{
    m_document->setWorldReplacedHandler({});
    endSession();
}

const std::shared_ptr<World>& OpenWorld::world() const
{
    return m_document->world();
}

UndoManager& OpenWorld::undoManager() const
{
    return m_document->undoManager();
}

void OpenWorld::setFile(File file)
{
    m_file = std::move(file);
    fileStateChanged();
}

QString OpenWorld::displayName() const
{
    // A path ending in "forest.world" shows as "forest.world"; a document without a path shows its
    // untitled name.
    return m_file.path.isEmpty() ? m_file.untitledName : QFileInfo(m_file.path).fileName();
}

bool OpenWorld::isReadOnly() const
{
    return m_document->isReadOnly();
}

bool OpenWorld::savesInPlace() const
{
    return !m_file.path.isEmpty() && !m_file.legacy && !isReadOnly() &&
           !m_document->notWorldDocumentReason();
}

bool OpenWorld::needsSaving() const
{
    // A file that did not read as a world document counts as modified even without edits, so
    // closing it asks to save.
    return m_document->isEdited() || m_file.unsavedCopy ||
           m_document->notWorldDocumentReason().has_value();
}

OpenWorldState OpenWorld::state() const
{
    OpenWorldState state;
    state.displayName = displayName();
    state.readOnly = isReadOnly();
    state.title = titleFor(state.displayName, state.readOnly);
    state.filePath = m_file.path;
    state.modified = needsSaving();
    // A save error takes precedence over the not-a-world-document notice.
    if (!m_file.saveError.isEmpty())
        state.notice = tr("Not saved: %1").arg(m_file.saveError);
    else if (const auto& reason = m_document->notWorldDocumentReason())
        state.notice = tr("Read only: this file is not a world document (%1). Use Save As to keep "
                          "this world.")
                           .arg(*reason);
    // Save stays available for an unmodified document that does not save in place, so a legacy or
    // untitled one can still be written as ".world".
    state.canSave = state.modified || !savesInPlace();
    state.canRevert = !m_file.path.isEmpty() && state.modified;

    // Without a session the status reads as New, and both Connect and Disconnect are off.
    state.status = m_session ? m_session->status() : ConnectionStatus::New;
    state.pane = m_pane;
    if (const World* world = m_document->world().get())
        state.address = world->host() + u':' + QString::number(world->port());
    if (m_session)
        state.disconnectReason = m_session->disconnectReason();
    state.canConnect = m_session && isDisconnected(state.status);
    state.canDisconnect = m_session && !isDisconnected(state.status);
    return state;
}

QString OpenWorld::titleFor(const QString& displayName, bool readOnly)
{
    // For example, "forest.world" gives "forest", or "forest [READ ONLY]" for a version 1
    // document.
    QString title = displayName.section(u'.', 0, 0);
    if (readOnly)
        title += QStringLiteral(" [READ ONLY]");
    return title;
}

void OpenWorld::startSession(OutputSink& output)
{
    // Any previous session is destroyed before the new one is made over the same Document.
    endSession();
    m_session = std::make_unique<WorldSession>(
        *m_document, output, static_cast<WorldSession::Listener&>(*this), m_services, m_speaker);
    emit changed();
}

void OpenWorld::endSession()
{
    m_session.reset();
}

void OpenWorld::showBannerAndConnect()
{
    if (!m_session)
        return;
    m_session->output().output(banner.toString());
    connectAndRun();
}

void OpenWorld::connectAndRun()
{
    if (m_session)
        m_session->connectAndRun();
}

void OpenWorld::disconnect()
{
    if (m_session)
        m_session->close();
}

OpenWorld::CloseAnswer OpenWorld::requestClose()
{
    // While the application terminates, every world closes without disconnecting or asking about
    // changes.
    if (applicationIsTerminating())
        return CloseAnswer::allow;
    // The first close of a connected world only disconnects. When the session then reports
    // ReallyCloseWindow, closeForGood sets m_reallyClosing, and the repeated request skips this
    // step.
    if (!m_reallyClosing && m_session && m_session->status() == ConnectionStatus::ConnectComplete) {
        m_session->close();
        return CloseAnswer::disconnectInstead;
    }
    if (m_controller && !m_controller->shouldClose(m_document.get())) {
        // Reset so that a later close, after a reconnect, disconnects first again.
        m_reallyClosing = false;
        return CloseAnswer::keepOpen;
    }
    return CloseAnswer::allow;
}

void OpenWorld::closeForGood()
{
    m_reallyClosing = true;
    emit closeRequested();
}

void OpenWorld::clearOutput()
{
    if (m_session)
        m_session->output().clear();
}

void OpenWorld::changeWorld(std::shared_ptr<World> world)
{
    const std::shared_ptr<World> replaced = m_document->world();
    // Replacing a world with null or with itself records no undo step.
    if (!world || world == replaced)
        return;
    // Undoing runs this same step with the two worlds swapped, so redoing swaps them back.
    UndoCommand::registerCommand(std::make_shared<UndoCommand>(
                                     [self = QPointer<OpenWorld>(this), replaced] {
                                         // The QPointer keeps an undo that runs after this
                                         // OpenWorld is gone from calling into it.
                                         if (self)
                                             self->changeWorld(replaced);
                                     },
                                     changeWorldActionName.toString(), nullptr),
                                 m_document->undoManager());
    // The new settings take over the current trigger and macro lists, so a settings change never
    // alters them; setWorld then reloads the store from these.
    if (replaced) {
        world->triggerMan().objects = replaced->triggerMan().objects;
        world->macroMan().objects = replaced->macroMan().objects;
    }
    m_document->setWorld(std::move(world));
}

bool OpenWorld::save()
{
    return m_controller && m_controller->save(m_document.get());
}

bool OpenWorld::saveAs()
{
    return m_controller && m_controller->saveAs(m_document.get());
}

void OpenWorld::duplicate()
{
    if (m_controller)
        m_controller->duplicate(m_document.get());
}

bool OpenWorld::revertToSaved()
{
    return m_controller && m_controller->revertToSaved(m_document.get());
}

void OpenWorld::fileStateChanged()
{
    // A first-version document saved under a new name is written as the current version.
    applyReadOnly();
    emit changed();
}

void OpenWorld::statusChanged(ConnectionStatus status)
{
    // Other statuses leave the pane as it is, but still emit changed.
    switch (status) {
    case ConnectionStatus::BindStart:
        m_pane = OpenWorldState::Pane::connecting;
        break;
    case ConnectionStatus::ConnectComplete:
        m_pane = OpenWorldState::Pane::input;
        break;
    case ConnectionStatus::DisconnectComplete:
        m_pane = OpenWorldState::Pane::disconnected;
        break;
    case ConnectionStatus::ReallyCloseWindow:
        closeForGood();
        break;
    default:
        break;
    }
    emit changed();
}

bool OpenWorld::showsError(const QString&)
{
    return false;
}

// Revert, a change of settings and the undo of either all end here, so the session, the
// read-only rule and every window follow whichever way the world was replaced.
void OpenWorld::worldReplaced()
{
    applyReadOnly();
    // Without a session only the windows follow the new world.
    if (m_session)
        m_session->applyWorldSettings();
    emit worldApplied();
    emit changed();
}

void OpenWorld::applyReadOnly()
{
    if (World* world = m_document->world().get())
        world->setEditable(!isReadOnly());
}

bool OpenWorld::applicationIsTerminating() const
{
    // Without an application context, the application never counts as terminating.
    return m_services.context && m_services.context->isTerminating();
}
