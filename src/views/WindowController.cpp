#include "views/WindowController.h"

#include "model/World.h"
#include "output/OutputPipeline.h"
#include "state/UndoCommand.h"
#include "state/UndoManager.h"
#include "views/ConnectionStatusViewController.h"
#include "views/InputTextView.h"
#include "views/InputViewController.h"
#include "views/MainMenu.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "worldDocument/Document.h"
#include "worldDocument/WorldSession.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>

namespace {

// Room for a screenful of a world's text at the usual font sizes.
constexpr QSize defaultSize(900, 640);

QColor qColorOf(const Color& color)
{
    const std::optional<QString> hex = color.hexText();
    return hex ? QColor(QStringLiteral("#") + *hex) : QColor();
}

} // namespace

WindowController::WindowController(std::shared_ptr<Document> document, QString filePath,
                                   MainMenu* mainMenu, QWidget* parent)
    : QMainWindow(parent)
    , m_document(std::move(document))
    , m_filePath(std::move(filePath))
    , m_sessionView(new SessionViewController(this))
{
    setObjectName(QStringLiteral("sessionWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(m_sessionView);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("documentNotice"));
    statusBar()->addWidget(m_notice, 1);
    statusBar()->setVisible(false);
    buildMenus(mainMenu);

    connect(&m_sessionView->outputViewController(), &OutputViewController::clearRequested, this,
            &WindowController::clearOutput);
    connect(&m_sessionView->connectingPane(), &ConnectionStatusViewController::stopAction, this,
            [this] {
                if (m_session)
                    m_session->close();
            });
    connect(&m_sessionView->disconnectedPane(), &ConnectionStatusViewController::connectAction,
            this, [this] {
                if (m_session)
                    m_session->connectAndRun();
            });
    connect(&m_sessionView->disconnectedPane(), &ConnectionStatusViewController::closeAction, this,
            &WindowController::closeForGood);
    connect(&m_sessionView->inputViewController(), &InputViewController::commandSent, this,
            [this] { m_sessionView->inputViewController().setFocus(); });

    setWindowTitle(windowTitleForDocumentDisplayName(
        m_filePath.isEmpty() ? tr("Untitled") : QFileInfo(m_filePath).fileName()));
}

WindowController::~WindowController() = default;

void WindowController::setSession(WorldSession* session)
{
    m_session = session;
    m_sessionView->inputViewController().setTarget(session);
    if (m_session && m_document->world()) {
        const World& world = *m_document->world();
        const QString address = world.host() + u':' + QString::number(world.port());
        m_sessionView->connectingPane().setAddress(address);
    }
    updateMenus();
}

void WindowController::setTerminationCheck(std::function<bool()> isTerminating)
{
    m_isTerminating = std::move(isTerminating);
}

void WindowController::setCloseCheck(std::function<bool()> mayClose)
{
    m_mayClose = std::move(mayClose);
}

void WindowController::showDocumentState(const DocumentWindowState& state)
{
    m_filePath = state.filePath;
    setWindowTitle(windowTitleForDocumentDisplayName(state.displayName) + QStringLiteral("[*]"));
    setWindowModified(state.modified);
    m_notice->setText(state.notice);
    m_notice->setVisible(!state.notice.isEmpty());
    statusBar()->setVisible(!state.notice.isEmpty());
    m_save->setEnabled(state.canSave);
    m_revert->setEnabled(state.canRevert);
    fillRecentMenu(state.recentFiles);
}

void WindowController::fillRecentMenu(const QStringList& paths)
{
    MainMenu::fillRecentMenu(
        *m_recentMenu, paths, [this](const QString& path) { emit openRecentRequested(path); },
        [this] { emit clearRecentRequested(); });
    m_recentMenu->setEnabled(!paths.isEmpty());
}

QString WindowController::windowTitleForDocumentDisplayName(const QString& displayName)
{
    QString title = displayName.section(u'.', 0, 0);
    if (World* world = m_document->world().get()) {
        world->setEditable(m_document->version() != 1);
        if (!world->editable())
            title += QStringLiteral(" [READ ONLY]");
    }
    m_windowTitle = title;
    return title;
}

void WindowController::applyWorld(const World& world)
{
    restoreFrame(world);
    InputViewController& input = m_sessionView->inputViewController();
    input.setFocus();
    input.setColors(qColorOf(world.foreColor()), qColorOf(world.backColor()));
    input.textView().setRows(world.inputRows());
    if (QFontDatabase::families().contains(world.fontName()))
        input.setTextFont(QFont(world.fontName(), qRound(world.fontSize())));
    m_sessionView->outputViewController().setBackgroundColor(qColorOf(world.backColor()));
    if (m_session)
        m_session->applyWorldSettings();
}

void WindowController::restoreFrame(const World& world)
{
    if (m_document->version() == 1) {
        applyVersion1Geometry(world);
        return;
    }
    if (m_frameRestored)
        return;
    m_frameRestored = true;
    const QSettings settings;
    const QByteArray frame = settings.value(frameKey()).toByteArray();
    if (m_filePath.isEmpty() || frame.isEmpty() || !restoreGeometry(frame))
        resize(defaultSize);
    m_sessionView->splitView().restoreState(
        settings.value(splitViewAutoSave.toString()).toByteArray());
}

void WindowController::applyVersion1Geometry(const World& world)
{
    const QSize content = world.windowSize().toSize();
    resize(content);
    // The position is the content's top-left corner, measured down from the screen's top.
    if (screen())
        move(world.position().toPoint());
    const int lineHeight =
        QFontMetrics(m_sessionView->inputViewController().textView().font()).lineSpacing();
    const int divider = m_sessionView->splitView().handleWidth();
    const int outputHeight = content.height() - divider - (world.inputRows() + 1) * lineHeight;
    m_sessionView->splitView().setSizes({outputHeight, content.height() - outputHeight});
    if (world.zoomed())
        showMaximized();
}

QString WindowController::frameKey() const
{
    return QStringLiteral("windowFrames/") + m_filePath;
}

// Once, as the window closes: a divider dragged writes no settings while it moves.
void WindowController::saveFrame()
{
    QSettings settings;
    settings.setValue(splitViewAutoSave.toString(), m_sessionView->splitView().saveState());
    if (!m_filePath.isEmpty() && m_document->version() != 1)
        settings.setValue(frameKey(), saveGeometry());
}

void WindowController::changeWorld(std::shared_ptr<World> world)
{
    const std::shared_ptr<World> replaced = m_document->world();
    if (!world || world == replaced)
        return;
    UndoCommand::registerCommand(
        std::make_shared<UndoCommand>([this, replaced] { changeWorld(replaced); },
                                      changeWorldActionName.toString(), nullptr),
        m_document->undoManager());
    // The triggers and macros stay the document's, whatever lists the new world came with.
    if (replaced) {
        world->triggerMan().objects = replaced->triggerMan().objects;
        world->macroMan().objects = replaced->macroMan().objects;
    }
    m_document->setWorld(world);
    applyWorld(*world);
}

void WindowController::clearOutput()
{
    if (m_session)
        m_session->output().clear();
}

void WindowController::statusChanged(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::BindStart:
        m_sessionView->showPane(SessionViewController::Pane::connecting);
        break;
    case ConnectionStatus::ConnectComplete:
        m_sessionView->showPane(SessionViewController::Pane::input);
        break;
    case ConnectionStatus::DisconnectComplete:
        m_sessionView->showPane(SessionViewController::Pane::disconnected);
        break;
    case ConnectionStatus::ReallyCloseWindow:
        closeForGood();
        break;
    default:
        break;
    }
    updateMenus();
}

void WindowController::closeForGood()
{
    m_reallyClosing = true;
    close();
}

void WindowController::closeEvent(QCloseEvent* event)
{
    const bool terminating = m_isTerminating && m_isTerminating();
    if (!terminating && !m_reallyClosing && m_session &&
        m_session->status() == ConnectionStatus::ConnectComplete) {
        m_session->close();
        event->ignore();
        return;
    }
    if (!terminating && m_mayClose && !m_mayClose()) {
        m_reallyClosing = false;
        event->ignore();
        return;
    }
    saveFrame();
    event->accept();
    emit windowClosed();
}

void WindowController::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        updateMenus();
    QMainWindow::changeEvent(event);
}

void WindowController::buildMenus(MainMenu* mainMenu)
{
    MainMenu::WindowItems items;
    items.listedInWindowMenu = true;
    items.undoManager = &m_document->undoManager();
    m_recentMenu = new QMenu(tr("Open &Recent"), this);
    m_recentMenu->setObjectName(QStringLiteral("openRecentMenu"));
    items.openRecent = m_recentMenu;
    fillRecentMenu({});
    items.close = addWindowAction(tr("&Close"), QKeySequence::Close, [this] { close(); });
    m_save = addWindowAction(tr("&Save"), QKeySequence::Save, [this] { emit saveRequested(); });
    items.save = m_save;
    items.saveAs = addWindowAction(tr("Save &As…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                   [this] { emit saveAsRequested(); });
    items.duplicate = addWindowAction(tr("D&uplicate"), {}, [this] { emit duplicateRequested(); });
    m_revert = addWindowAction(tr("Re&vert to Saved"), {}, [this] { emit revertRequested(); });
    m_revert->setEnabled(false);
    items.revert = m_revert;
    m_connect = addWindowAction(tr("Co&nnect"), {}, [this] {
        if (m_session)
            m_session->connectAndRun();
    });
    items.connect = m_connect;
    m_disconnect = addWindowAction(tr("&Disconnect"), {}, [this] {
        if (m_session)
            m_session->close();
    });
    items.disconnect = m_disconnect;
    items.clearOutput = addWindowAction(tr("C&lear Output"), {}, [this] { clearOutput(); });
    (mainMenu ? mainMenu : makeOwnMenu())->install(*this, items);
    updateMenus();
}

QAction* WindowController::addWindowAction(const QString& text, const QKeySequence& shortcut,
                                           const std::function<void()>& perform)
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, perform);
    return action;
}

MainMenu* WindowController::makeOwnMenu()
{
    auto* menu = new MainMenu(this);
    connect(menu->open(), &QAction::triggered, this, &WindowController::openRequested);
    connect(menu->quit(), &QAction::triggered, this, &WindowController::quitRequested);
    return menu;
}

void WindowController::updateMenus()
{
    const ConnectionStatus status = m_session ? m_session->status() : ConnectionStatus::New;
    const bool disconnected =
        status == ConnectionStatus::New || status == ConnectionStatus::DisconnectComplete;
    m_connect->setEnabled(m_session && disconnected);
    m_disconnect->setEnabled(m_session && !disconnected);
}
