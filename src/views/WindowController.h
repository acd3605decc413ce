#pragma once

#include "views/DocumentWindowState.h"
#include "worldDocument/connection/ConnectionStatus.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class Document;
class QAction;
class QLabel;
class MainMenu;
class QMenu;
class SessionViewController;
class World;
class WorldSession;

// A world document's session window: the output above, the command input (or the connecting or
// disconnected pane) below, the title from the document's name, the world's fonts and colours,
// and the menus of a session. Its first close while connected only disconnects; the next closes.
class WindowController : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QStringView splitViewAutoSave = u"splitViewAutoSave";
    static constexpr QStringView changeWorldActionName = u"Change World Settings";

    // `filePath` is empty for a document that has never been saved. Without the application's
    // `mainMenu` the window makes a menu of its own, whose Open and Quit it reports as
    // openRequested and quitRequested.
    WindowController(std::shared_ptr<Document> document, QString filePath,
                     MainMenu* mainMenu = nullptr, QWidget* parent = nullptr);
    ~WindowController() override;

    // The session the window shows; not owned, and it outlives the window's use of it.
    void setSession(WorldSession* session);
    // While the application quits, windows close without asking their sessions first.
    void setTerminationCheck(std::function<bool()> isTerminating);
    // Asked before the window closes for good (not while the application quits, which asks
    // first): false keeps it open.
    void setCloseCheck(std::function<bool()> mayClose);
    // The title with its modified marker, the notice line and the File menu's items.
    void showDocumentState(const DocumentWindowState& state);

    SessionViewController& sessionViewController() { return *m_sessionView; }
    const QString& windowTitleText() const { return m_windowTitle; }

    // The document's name up to its first ".", marked " [READ ONLY]" for a version 1 document,
    // whose world becomes read-only.
    QString windowTitleForDocumentDisplayName(const QString& displayName);
    // Lays the window out from the world: frame, input colours and font, output style and logging.
    void applyWorld(const World& world);
    // Makes `world` the document's and the session's world, undoably ("Change World Settings").
    // The world keeps the document's current triggers and macros.
    void changeWorld(std::shared_ptr<World> world);
    void clearOutput();
    void statusChanged(ConnectionStatus status);
    // The next close request is granted, and made now.
    void closeForGood();

signals:
    void openRequested();
    void quitRequested();
    void saveRequested();
    void saveAsRequested();
    void duplicateRequested();
    void revertRequested();
    void openRecentRequested(const QString& path);
    void clearRecentRequested();
    // The window closed for good; the session is still there.
    void windowClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus(MainMenu* mainMenu);
    MainMenu* makeOwnMenu();
    QAction* addWindowAction(const QString& text, const QKeySequence& shortcut,
                             const std::function<void()>& perform);
    void fillRecentMenu(const QStringList& paths);
    void updateMenus();
    void restoreFrame(const World& world);
    void applyVersion1Geometry(const World& world);
    void saveFrame();
    QString frameKey() const;

    std::shared_ptr<Document> m_document;
    QString m_filePath;
    SessionViewController* m_sessionView;
    WorldSession* m_session = nullptr;
    std::function<bool()> m_isTerminating;
    std::function<bool()> m_mayClose;
    bool m_reallyClosing = false;
    bool m_frameRestored = false;
    QString m_windowTitle;
    QAction* m_save = nullptr;
    QAction* m_revert = nullptr;
    QMenu* m_recentMenu = nullptr;
    QLabel* m_notice = nullptr;
    QAction* m_connect = nullptr;
    QAction* m_disconnect = nullptr;
};
