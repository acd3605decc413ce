#pragma once

#include "worldDocument/DocumentFile.h"
#include "worldDocument/OpenWorldState.h"
#include "worldDocument/SessionServices.h"
#include "worldDocument/WorldSession.h"

#include <QObject>
#include <QString>

#include <memory>

class Document;
class DocumentController;
class OutputSink;
class TextSpeaker;
class UndoManager;
class World;

// One open world: its document, the file it came from, and its live session. Every command a
// window gives a world goes through here, and every window shows the one state this publishes,
// so the rules (the title, what may close, what a change of settings does) hold in every window
// and can be checked without one.
class OpenWorld : public QObject, private WorldSession::Listener {
    Q_OBJECT

public:
    static constexpr QStringView banner = u"Welcome to Quorlan 2.0!\n\n";
    static constexpr QStringView changeWorldActionName = u"Change World Settings";

    using File = DocumentFile;

    // The answer to a window's close request.
    enum class CloseAnswer { allow, disconnectInstead, keepOpen };

    // `services` and `speaker` are handed to the session; neither is owned.
    explicit OpenWorld(std::shared_ptr<Document> document, File file = {},
                       SessionServices services = {}, TextSpeaker* speaker = nullptr);
    ~OpenWorld() override;

    const std::shared_ptr<Document>& document() const { return m_document; }
    const std::shared_ptr<World>& world() const;
    UndoManager& undoManager() const;

    const File& file() const { return m_file; }
    void setFile(File file);
    QString displayName() const;
    // A world read from a first-version document is shown, never written in place.
    bool isReadOnly() const;
    // Whether edits reach the file by themselves.
    bool savesInPlace() const;
    // Whether there is something only a save keeps.
    bool needsSaving() const;

    OpenWorldState state() const;
    // The name up to its first ".", marked " [READ ONLY]" for a read-only world.
    static QString titleFor(const QString& displayName, bool readOnly);

    // The file commands and the unsaved-changes question go to the controller that opened the
    // world; without one there is nothing to save to.
    void setDocumentController(DocumentController* controller) { m_controller = controller; }

    // The session, writing into `output` (not owned, and it outlives the session: the owner of
    // the output ends the session first).
    void startSession(OutputSink& output);
    void endSession();
    WorldSession* session() const { return m_session.get(); }

    // The window's commands.
    void showBannerAndConnect();
    void connectAndRun();
    void disconnect();
    // A connected world disconnects on the first request to close its window; the next request
    // (or any while the application quits) closes it once unsaved changes are settled.
    CloseAnswer requestClose();
    // The next close request is granted; `closeRequested` asks the windows to close now.
    void closeForGood();
    void clearOutput();
    // Makes `world` the document's world, as one undoable step ("Change World Settings"); it
    // keeps the document's current triggers and macros, whatever lists it came with.
    void changeWorld(std::shared_ptr<World> world);
    bool save();
    bool saveAs();
    void duplicate();
    bool revertToSaved();

    // The controller's side: the file or its saving changed.
    void fileStateChanged();

signals:
    void changed();
    // The document holds a new world (read again, or its settings changed): windows lay out
    // their fonts and colours from it.
    void worldApplied();
    // The window closes for good.
    void closeRequested();

private:
    void statusChanged(ConnectionStatus status) override;
    bool showsError(const QString& text) override;
    void worldReplaced();
    void applyReadOnly();
    bool applicationIsTerminating() const;

    std::shared_ptr<Document> m_document;
    File m_file;
    SessionServices m_services;
    TextSpeaker* m_speaker;
    DocumentController* m_controller = nullptr;
    OpenWorldState::Pane m_pane = OpenWorldState::Pane::input;
    bool m_reallyClosing = false;
    std::unique_ptr<WorldSession> m_session;
};
