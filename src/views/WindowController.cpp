#include "views/WindowController.h"

#include "model/World.h"
#include "views/ApplicationWindow.h"
#include "views/ConnectionStatusViewController.h"
#include "views/InputTextView.h"
#include "views/InputViewController.h"
#include "views/MainMenu.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "views/WindowFrame.h"
#include "views/eventsWindow/EventsSplitViewController.h"
#include "views/worldSettings/WorldSettingsController.h"
#include "worldDocument/Document.h"
#include "worldDocument/OpenWorld.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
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

// The world's font at its size in points, as the output's style sheet has it; a font this desktop
// lacks falls back to the generic fixed-width family, as it does in the output.
QFont inputFontOf(const World& world)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({world.fontName(), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    if (world.fontSize() > 0)
        font.setPointSizeF(world.fontSize());
    return font;
}

SessionViewController::Pane paneOf(OpenWorldState::Pane pane)
{
    switch (pane) {
    case OpenWorldState::Pane::connecting:
        return SessionViewController::Pane::connecting;
    case OpenWorldState::Pane::disconnected:
        return SessionViewController::Pane::disconnected;
    case OpenWorldState::Pane::input:
        break;
    }
    return SessionViewController::Pane::input;
}

} // namespace

WindowController::WindowController(OpenWorld& world, MainMenu* mainMenu, QWidget* parent)
    : QMainWindow(parent)
    , m_world(&world)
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
    connect(&m_sessionView->connectingPane(), &ConnectionStatusViewController::stopAction, &world,
            &OpenWorld::disconnect);
    connect(&m_sessionView->disconnectedPane(), &ConnectionStatusViewController::connectAction,
            &world, &OpenWorld::connectAndRun);
    connect(&m_sessionView->disconnectedPane(), &ConnectionStatusViewController::closeAction, this,
            &WindowController::closeForGood);
    connect(&m_sessionView->inputViewController(), &InputViewController::commandSent, this,
            [this] { m_sessionView->inputViewController().setFocus(); });

    connect(&world, &OpenWorld::changed, this, &WindowController::showState);
    connect(&world, &OpenWorld::worldApplied, this, [this] {
        if (m_world && m_world->world())
            applyWorld(*m_world->world());
    });
    connect(&world, &OpenWorld::closeRequested, this, &QWidget::close);

    world.startSession(m_sessionView->outputViewController());
    m_sessionView->inputViewController().setTarget(world.session());
    showState();
}

WindowController::~WindowController()
{
    cancelWorldSetting();
    // It edits the document's store, which may go with this window.
    delete m_eventsWindow;
    // The session writes into this window's output.
    if (m_world)
        m_world->endSession();
}

void WindowController::showState()
{
    if (!m_world)
        return;
    const OpenWorldState state = m_world->state();
    setWindowTitle(state.title + QStringLiteral("[*]"));
    if (m_eventsWindow)
        m_eventsWindow->setWindowTitle(eventsWindowTitle());
    setWindowModified(state.modified);
    m_notice->setText(state.notice);
    statusBar()->setVisible(!state.notice.isEmpty());
    m_save->setEnabled(state.canSave);
    m_revert->setEnabled(state.canRevert);
    m_connect->setEnabled(state.canConnect);
    m_disconnect->setEnabled(state.canDisconnect);
    m_sessionView->connectingPane().setAddress(state.address);
    m_sessionView->disconnectedPane().setReason(state.disconnectReason);
    if (state.pane != m_state.pane)
        showPane(state.pane);
    m_state = state;
}

void WindowController::showPane(OpenWorldState::Pane pane)
{
    m_sessionView->showPane(paneOf(pane));
}

QString WindowController::windowTitleForDocumentDisplayName(const QString& displayName) const
{
    return OpenWorld::titleFor(displayName, m_world && m_world->isReadOnly());
}

void WindowController::applyWorld(const World& world)
{
    InputViewController& input = m_sessionView->inputViewController();
    input.setFocus();
    input.setColors(qColorOf(world.foreColor()), qColorOf(world.backColor()));
    input.textView().setRows(world.inputRows());
    input.setTextFont(inputFontOf(world));
    // The divider is placed in lines of the input's font, so the frame follows the font.
    restoreFrame(world);
    // A new number of input rows (from the settings sheet, or undoing it) is the player asking for
    // a taller or shorter input; otherwise the divider stays where the player left it.
    if (m_appliedInputRows && *m_appliedInputRows != world.inputRows() && !m_state.readOnly)
        fitInputPaneToRows(world.inputRows());
    m_appliedInputRows = world.inputRows();
    m_sessionView->outputViewController().setBackgroundColor(qColorOf(world.backColor()));
}

void WindowController::restoreFrame(const World& world)
{
    if (m_state.readOnly) {
        applyVersion1Geometry(world);
        return;
    }
    if (m_frameRestored)
        return;
    m_frameRestored = true;
    if (!WindowFrame(frameName()).restore(*this))
        resize(defaultSize);
    if (!m_sessionView->splitView().restoreState(
            QSettings().value(splitViewAutoSave.toString()).toByteArray()))
        fitInputPaneToRows(world.inputRows());
}

// Where the divider opens when none was saved: the world's input rows and one line more, as a
// version 1 world has it. The output takes the rest of the window, whatever its size.
void WindowController::fitInputPaneToRows(int rows)
{
    const int inputHeight = m_sessionView->inputViewController().textView().heightForRows(rows + 1);
    // A shown divider shares out its own height: the window's would be scaled down to it.
    const QSplitter& split = m_sessionView->splitView();
    const int total = split.isVisible() ? split.height() - split.handleWidth() : height();
    m_sessionView->splitView().setSizes({total - inputHeight, inputHeight});
}

void WindowController::applyVersion1Geometry(const World& world)
{
    // The position is the content's top-left corner, measured down from the screen's top; the
    // file may hold any numbers, and the window takes only what fits the screen.
    const QSize content =
        WindowFrame::placeFitted(*this, QRectF(world.position(), world.windowSize())).size();
    const int lineHeight =
        QFontMetrics(m_sessionView->inputViewController().textView().font()).lineSpacing();
    const int divider = m_sessionView->splitView().handleWidth();
    const int outputHeight = content.height() - divider - (world.inputRows() + 1) * lineHeight;
    m_sessionView->splitView().setSizes({outputHeight, content.height() - outputHeight});
    if (world.zoomed())
        showMaximized();
}

// Frames are kept per file; an unsaved or first-version document keeps none.
QString WindowController::frameName() const
{
    if (m_state.filePath.isEmpty() || m_state.readOnly)
        return {};
    return QStringLiteral("windowFrames/") + m_state.filePath;
}

// Once, as the window closes: a divider dragged writes no settings while it moves.
void WindowController::saveFrame()
{
    QSettings().setValue(splitViewAutoSave.toString(), m_sessionView->splitView().saveState());
    WindowFrame(frameName()).save(*this);
}

void WindowController::changeWorld(std::shared_ptr<World> world)
{
    if (m_world)
        m_world->changeWorld(std::move(world));
}

void WindowController::clearOutput()
{
    if (m_world)
        m_world->clearOutput();
}

void WindowController::closeForGood()
{
    if (m_world)
        m_world->closeForGood();
    else
        close();
}

void WindowController::closeEvent(QCloseEvent* event)
{
    if (m_world && m_world->requestClose() != OpenWorld::CloseAnswer::allow) {
        event->ignore();
        return;
    }
    // The world's events window goes first, so a name still being typed there reaches the world
    // before it is put away.
    if (m_eventsWindow)
        m_eventsWindow->close();
    cancelWorldSetting();
    saveFrame();
    event->accept();
    emit windowClosed();
}

void WindowController::buildMenus(MainMenu* mainMenu)
{
    OpenWorld& world = *m_world;
    MainMenu::WindowItems items;
    items.listedInWindowMenu = true;
    items.undoManager = &world.undoManager();
    items.close = addWindowAction(tr("&Close"), MainMenu::shortcut(MenuShortcuts::Command::close),
                                  [this] { close(); });
    m_save = addWindowAction(tr("&Save"), MainMenu::shortcut(MenuShortcuts::Command::save),
                             [&world] { world.save(); });
    items.save = m_save;
    items.saveAs =
        addWindowAction(tr("Save &As…"), MainMenu::shortcut(MenuShortcuts::Command::saveAs),
                        [&world] { world.saveAs(); });
    items.duplicate = addWindowAction(tr("D&uplicate"), {}, [&world] { world.duplicate(); });
    m_revert = addWindowAction(tr("Re&vert to Saved"), {}, [&world] { world.revertToSaved(); });
    items.revert = m_revert;
    m_connect = addWindowAction(tr("Co&nnect"), {}, [&world] { world.connectAndRun(); });
    items.connect = m_connect;
    m_disconnect = addWindowAction(tr("&Disconnect"), {}, [&world] { world.disconnect(); });
    items.disconnect = m_disconnect;
    items.clearOutput = addWindowAction(tr("C&lear Output"), {}, [this] { clearOutput(); });
    items.worldSettings =
        addWindowAction(tr("World &Settings…"), {}, [this] { showWorldSetting(); });
    items.worldEvents = addWindowAction(tr("World &Events…"), {}, [this] { showWorldEvents(); });
    m_mainMenu = mainMenu ? mainMenu : makeOwnMenu();
    m_mainMenu->install(*this, items);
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

ApplicationWindow& WindowController::showWorldEvents()
{
    if (!m_eventsWindow) {
        Document& document = *m_world->document();
        auto content = std::make_unique<EventsSplitViewController>(m_eventsAudio);
        content->setStore(&document.store());
        m_eventsWindow = new ApplicationWindow(
            {eventsWindowTitle(), QStringLiteral("EventsWindowFrame - ") + windowTitleText(),
             EventsSplitViewController::windowSize},
            std::move(content), *m_mainMenu, document.undoManager());
    }
    m_eventsWindow->show();
    m_eventsWindow->raise();
    m_eventsWindow->activateWindow();
    return *m_eventsWindow;
}

WorldSettingsController& WindowController::showWorldSetting()
{
    if (m_settingsSheet) {
        m_settingsSheet->raise();
        m_settingsSheet->activateWindow();
        return *m_settingsSheet;
    }
    auto* sheet = new WorldSettingsController(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    const std::shared_ptr<World>& world = m_world->world();
    sheet->setEditedWorld(world ? world->copy() : nullptr);
    // The copy is editable whatever its original; a first-version world is only shown.
    sheet->setReadOnly(m_world->isReadOnly() || (world && !world->editable()));
    // Through the world's own command, which keeps triggers and macros added while the sheet was
    // open; the copy holds the lists of the moment it was made.
    sheet->setCompletionHandler([this](bool accepted, std::shared_ptr<World> edited) {
        if (accepted)
            changeWorld(std::move(edited));
    });
    // It is deleted later; from its end on, a new request makes a new sheet.
    connect(sheet, &QDialog::finished, this, [this] { m_settingsSheet = nullptr; });
    m_settingsSheet = sheet;
    sheet->open();
    return *sheet;
}

WorldSettingsController* WindowController::worldSettingsSheet() const
{
    return m_settingsSheet.data();
}

// The sheet goes with its window, as if cancelled: nothing it holds is applied.
void WindowController::cancelWorldSetting()
{
    if (m_settingsSheet) {
        m_settingsSheet->setCompletionHandler({});
        m_settingsSheet->reject();
    }
}

ApplicationWindow* WindowController::eventsWindowController() const
{
    return m_eventsWindow.data();
}

QString WindowController::eventsWindowTitle() const
{
    return windowTitleText() + QStringLiteral(" - Events");
}
