#pragma once

#include "worldDocument/DocumentWindow.h"

#include <QObject>

#include <memory>

class MainMenu;
class OpenWorld;
class WindowController;

// An open world's session window, as the document controller makes and forgets it. The window is
// made first, since the world's session writes into its output; the banner is the window's first
// text, and then the session connects.
class DesktopDocument : public QObject, public DocumentWindow {
    Q_OBJECT

public:
    // The window carries the application's `mainMenu`, or a menu of its own without one. Neither
    // is owned; the world outlives the window's use of it.
    explicit DesktopDocument(OpenWorld& world, MainMenu* mainMenu = nullptr);
    ~DesktopDocument() override;

    void showWindowAndConnect() override;
    void bringToFront() override;
    // Deleted later: this runs inside the window's close.
    void dispose() override;

    OpenWorld& world() { return m_world; }
    WindowController& window() { return *m_window; }

signals:
    // The window has gone: the world may go.
    void closed();

private:
    OpenWorld& m_world;
    std::unique_ptr<WindowController> m_window;
};
