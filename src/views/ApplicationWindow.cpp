#include "views/ApplicationWindow.h"

#include "views/MainMenu.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSettings>

namespace {

constexpr QSize defaultSize(520, 400);

} // namespace

ApplicationWindow::ApplicationWindow(const Kind& kind, MainMenu& mainMenu, UndoManager& undoManager,
                                     const std::function<QMenu*(QWidget*)>& makeRecentMenu,
                                     QWidget* parent)
    : QMainWindow(parent)
    , m_frameName(kind.frameName)
{
    setObjectName(kind.frameName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kind.title);
    auto* placeholder = new QLabel(kind.placeholder, this);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setWordWrap(true);
    setCentralWidget(placeholder);
    MainMenu::WindowItems items;
    items.undoManager = &undoManager;
    if (makeRecentMenu)
        items.openRecent = makeRecentMenu(this);
    mainMenu.install(*this, items);
    restoreFrame();
}

ApplicationWindow::~ApplicationWindow() = default;

void ApplicationWindow::restoreFrame()
{
    const QByteArray frame = QSettings().value(m_frameName).toByteArray();
    if (frame.isEmpty() || !restoreGeometry(frame))
        resize(defaultSize);
}

void ApplicationWindow::closeEvent(QCloseEvent* event)
{
    QSettings().setValue(m_frameName, saveGeometry());
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
