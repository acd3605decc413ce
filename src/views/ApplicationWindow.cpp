/*
 * Builds one of the application's windows. The content adds its own menu items, and the main menu
 * is installed over them. The saved frame is restored, or the default size is used. The frame is
 * saved again when the window closes.
 */
#include "views/ApplicationWindow.h"

#include "views/MainMenu.h"
#include "views/WindowFrame.h"
#include "views/WindowMenuContent.h"

#include <QCloseEvent>

ApplicationWindow::ApplicationWindow(const Kind& kind, std::unique_ptr<QWidget> content,
                                     MainMenu& mainMenu, UndoManager& undoManager, QWidget* parent)
    : QMainWindow(parent)
    , m_frameName(kind.frameName)
    , m_defaultSize(kind.defaultSize)
{
    setObjectName(kind.frameName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kind.title);
    MainMenu::WindowItems items;
    items.undoManager = &undoManager;
    // The content adds its items before install, so the menu is built with them.
    if (auto* own = dynamic_cast<WindowMenuContent*>(content.get()))
        own->addMenuItems(items);
    setCentralWidget(content.release());
    mainMenu.install(*this, items);
    restoreFrame();
}

ApplicationWindow::~ApplicationWindow() = default;

void ApplicationWindow::restoreFrame()
{
    // Without a saved frame, the window falls back to the kind's default size.
    if (!WindowFrame(m_frameName).restore(*this))
        resize(m_defaultSize);
}

void ApplicationWindow::closeEvent(QCloseEvent* event)
{
    WindowFrame(m_frameName).save(*this);
    QMainWindow::closeEvent(event);
    // If the close is refused, closed is not emitted.
    if (event->isAccepted())
        emit closed();
}
