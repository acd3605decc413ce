/*
 * Wraps an open world's session window: showing applies the world's settings before the banner and
 * connection, and closing the window disconnects the world and tells the controller.
 */
#include "app/DesktopDocument.h"

#include "views/WindowController.h"
#include "worldDocument/OpenWorld.h"

DesktopDocument::DesktopDocument(OpenWorld& world, MainMenu* mainMenu)
    : m_world(world)
    , m_window(std::make_unique<WindowController>(world, mainMenu))
{
    // The world is disconnected before closed() goes out, so whoever hears it finds the session
    // already stopped.
    connect(m_window.get(), &WindowController::windowClosed, this, [this] {
        m_world.disconnect();
        emit closed();
    });
}

DesktopDocument::~DesktopDocument() = default;

void DesktopDocument::showWindowAndConnect()
{
    if (m_world.world())
        m_window->applyWorld(*m_world.world());
    m_window->show();
    m_world.showBannerAndConnect();
}

void DesktopDocument::bringToFront()
{
    m_window->show();
    // Clearing only the minimized bit keeps a maximized or full-screen state.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

void DesktopDocument::dispose()
{
    deleteLater();
}
