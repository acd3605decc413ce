#pragma once

#include "app/DocumentWindow.h"
#include "worldDocument/SessionServices.h"
#include "worldDocument/WorldSession.h"

#include <QObject>
#include <QString>

#include <memory>

class Document;
class MainMenu;
class TextSpeaker;
class WindowController;

// An open world document on the desktop: the document, its session window and its session. The
// window is made first, since the session writes into its output; the banner is the window's
// first text, and then the session connects. When the window has closed, the session closes.
class DesktopDocument : public QObject, public DocumentWindow, private WorldSession::Listener {
    Q_OBJECT

public:
    static constexpr QStringView banner = u"Welcome to Quorlan 2.0!\n\n";

    // `filePath` is empty for a document never saved. `speaker` speaks the output when the
    // preferences ask for continuous speech; the window carries the application's `mainMenu`, or
    // a menu of its own without one. None of them is owned.
    DesktopDocument(std::shared_ptr<Document> document, QString filePath,
                    SessionServices services = {}, TextSpeaker* speaker = nullptr,
                    MainMenu* mainMenu = nullptr);
    ~DesktopDocument() override;

    // Shows the window with the banner and connects.
    void showWindowAndConnect() override;
    void bringToFront() override;
    void showState(const DocumentWindowState& state) override;
    void worldReplaced() override;
    // Deleted later: this runs inside the window's close.
    void dispose() override;

    const std::shared_ptr<Document>& document() const { return m_document; }
    const QString& filePath() const { return m_filePath; }
    WindowController& window() { return *m_window; }
    WorldSession& worldSession() { return *m_worldSession; }

signals:
    // The window has gone and the session is closed: the document may go.
    void closed();

private:
    void statusChanged(ConnectionStatus status) override;
    bool showsError(const QString& text) override;
    void windowClosed();

    std::shared_ptr<Document> m_document;
    QString m_filePath;
    std::unique_ptr<WindowController> m_window;
    // After the window: it writes into the window's output, so it goes first.
    std::unique_ptr<WorldSession> m_worldSession;
};
