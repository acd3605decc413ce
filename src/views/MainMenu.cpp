#include "views/MainMenu.h"

#include "state/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// A document or world command the window does not have: shown, so every menu bar has the same
// items, but never enabled.
QAction* unavailable(QMainWindow& window, const QString& text)
{
    auto* action = new QAction(text, &window);
    action->setEnabled(false);
    return action;
}

QAction* orUnavailable(QAction* action, QMainWindow& window, const QString& text)
{
    return action ? action : unavailable(window, text);
}

// Text fields and editors have the editing slots by these names; other widgets ignore the call.
QAction* editFocusedWidget(QMainWindow& window, const QString& text, const QKeySequence& shortcut,
                           const char* method)
{
    auto* action = new QAction(text, &window);
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, &window, [method] {
        if (QWidget* focused = QApplication::focusWidget())
            QMetaObject::invokeMethod(focused, method);
    });
    return action;
}

QAction* deleteInFocusedWidget(QMainWindow& window)
{
    auto* action = new QAction(QObject::tr("&Delete"), &window);
    QObject::connect(action, &QAction::triggered, &window, [] {
        if (QWidget* focused = QApplication::focusWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(focused, &press);
        }
    });
    return action;
}

} // namespace

MainMenu::MainMenu(QObject* parent)
    : QObject(parent)
    , m_about(makeAction(tr("&About Quorlan")))
    , m_preferences(makeAction(tr("Pre&ferences…"), QKeySequence::Preferences))
    , m_speechPreferences(makeAction(tr("S&peech Preferences…")))
    , m_quit(makeAction(tr("&Quit"), QKeySequence::Quit))
    , m_newWorld(makeAction(tr("&New World…"), QKeySequence::New))
    , m_open(makeAction(tr("&Open…"), QKeySequence::Open))
    , m_worldPicker(makeAction(tr("&World Picker")))
    , m_universalEvents(makeAction(tr("&Universal Events")))
    , m_flushSpeech(makeAction(tr("&Flush Speech")))
    , m_muteSound(makeAction(tr("Mute &Sound")))
    , m_muteSpeaking(makeAction(tr("Mute S&peaking")))
{
    // Desktops without a Preferences key binding still get the usual one.
    if (QKeySequence::keyBindings(QKeySequence::Preferences).isEmpty())
        m_preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_about->setMenuRole(QAction::AboutRole);
    m_preferences->setMenuRole(QAction::PreferencesRole);
    m_quit->setMenuRole(QAction::QuitRole);
    m_muteSound->setCheckable(true);
    m_muteSpeaking->setCheckable(true);
}

MainMenu::~MainMenu() = default;

QAction* MainMenu::makeAction(const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    return action;
}

void MainMenu::install(QMainWindow& window, const WindowItems& items)
{
    window.menuBar()->clear();
    addFileMenu(window, items);
    addEditMenu(window, items);
    addWorldMenu(window, items);
    addWindowMenu(window);
    addSpeechMenu(window);
    addHelpMenu(window);
    if (items.listedInWindowMenu)
        m_listedWindows.append(&window);
}

void MainMenu::addFileMenu(QMainWindow& window, const WindowItems& items)
{
    QMenu* file = window.menuBar()->addMenu(tr("&File"));
    file->addAction(m_newWorld);
    file->addAction(m_open);
    file->addMenu(makeRecentMenu(window));
    file->addSeparator();
    QAction* close = items.close;
    if (!close) {
        close = new QAction(tr("&Close"), &window);
        close->setShortcut(QKeySequence::Close);
        connect(close, &QAction::triggered, &window, &QWidget::close);
    }
    file->addAction(close);
    file->addAction(orUnavailable(items.save, window, tr("&Save")));
    file->addAction(orUnavailable(items.saveAs, window, tr("Save &As…")));
    file->addAction(orUnavailable(items.duplicate, window, tr("D&uplicate")));
    file->addAction(orUnavailable(items.revert, window, tr("Re&vert to Saved")));
    file->addSeparator();
    file->addAction(m_quit);
}

void MainMenu::addEditMenu(QMainWindow& window, const WindowItems& items)
{
    QMenu* edit = window.menuBar()->addMenu(tr("&Edit"));
    auto* undo = new QAction(tr("Undo"), &window);
    undo->setShortcut(QKeySequence::Undo);
    auto* redo = new QAction(tr("Redo"), &window);
    redo->setShortcut(QKeySequence::Redo);
    if (items.undoManager) {
        bindUndo(undo, redo, *items.undoManager);
    } else {
        undo->setEnabled(false);
        redo->setEnabled(false);
    }
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(items.cut ? items.cut
                              : editFocusedWidget(window, tr("Cu&t"), QKeySequence::Cut, "cut"));
    edit->addAction(items.copy
                        ? items.copy
                        : editFocusedWidget(window, tr("&Copy"), QKeySequence::Copy, "copy"));
    edit->addAction(items.paste
                        ? items.paste
                        : editFocusedWidget(window, tr("&Paste"), QKeySequence::Paste, "paste"));
    edit->addAction(items.deleteSelection ? items.deleteSelection : deleteInFocusedWidget(window));
    edit->addAction(items.selectAll ? items.selectAll
                                    : editFocusedWidget(window, tr("Select &All"),
                                                        QKeySequence::SelectAll, "selectAll"));
    edit->addSeparator();
    edit->addAction(m_preferences);
    edit->addAction(m_speechPreferences);
}

// The list changes with every document opened anywhere, so it is read as the menu opens.
QMenu* MainMenu::makeRecentMenu(QMainWindow& window)
{
    auto* menu = new QMenu(tr("Open &Recent"), &window);
    menu->setObjectName(QStringLiteral("openRecentMenu"));
    if (!m_recentFiles.paths) {
        menu->setEnabled(false);
        return menu;
    }
    const auto fill = [this, menu] {
        fillRecentMenu(*menu, m_recentFiles.paths(), m_recentFiles.open, m_recentFiles.clear);
    };
    connect(menu, &QMenu::aboutToShow, menu, fill);
    fill();
    return menu;
}

void MainMenu::fillRecentMenu(QMenu& menu, const QStringList& paths,
                              const std::function<void(const QString&)>& open,
                              const std::function<void()>& clear)
{
    menu.clear();
    for (const QString& path : paths)
        menu.addAction(QFileInfo(path).fileName(), &menu, [open, path] { open(path); })
            ->setToolTip(path);
    menu.addSeparator();
    menu.addAction(tr("Clear Menu"), &menu, clear)->setEnabled(!paths.isEmpty());
}

void MainMenu::bindUndo(QAction* undo, QAction* redo, UndoManager& undoManager)
{
    auto update = [undo, redo, &undoManager] {
        undo->setText(undoManager.undoMenuItemTitle());
        undo->setEnabled(undoManager.canUndo());
        redo->setText(undoManager.redoMenuItemTitle());
        redo->setEnabled(undoManager.canRedo());
    };
    connect(undo, &QAction::triggered, &undoManager, &UndoManager::undo);
    connect(redo, &QAction::triggered, &undoManager, &UndoManager::redo);
    connect(&undoManager, &UndoManager::changed, undo, update);
    update();
}

void MainMenu::addWorldMenu(QMainWindow& window, const WindowItems& items)
{
    QMenu* world = window.menuBar()->addMenu(tr("&World"));
    world->addAction(orUnavailable(items.connect, window, tr("Co&nnect")));
    world->addAction(orUnavailable(items.disconnect, window, tr("&Disconnect")));
    world->addSeparator();
    // Their editors are not there yet.
    world->addAction(unavailable(window, tr("World &Settings…")));
    world->addAction(unavailable(window, tr("World &Events…")));
    world->addSeparator();
    world->addAction(orUnavailable(items.clearOutput, window, tr("C&lear Output")));
}

void MainMenu::addWindowMenu(QMainWindow& window)
{
    QMenu* menu = window.menuBar()->addMenu(tr("Wi&ndow"));
    menu->setObjectName(QStringLiteral("windowMenu"));
    // The session windows come and go; the list is made each time the menu opens.
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] { fillWindowMenu(menu); });
    fillWindowMenu(menu);
}

void MainMenu::fillWindowMenu(QMenu* menu)
{
    // Clearing deletes the items the menu made itself, and only those.
    menu->clear();
    menu->addAction(m_worldPicker);
    menu->addAction(m_universalEvents);
    m_listedWindows.removeAll(nullptr);
    if (m_listedWindows.isEmpty())
        return;
    menu->addSeparator();
    const QWidget* active = QApplication::activeWindow();
    for (const QPointer<QMainWindow>& window : std::as_const(m_listedWindows)) {
        if (!window->isVisible())
            continue;
        QAction* item = menu->addAction(window->windowTitle().remove(QStringLiteral("[*]")));
        item->setCheckable(true);
        item->setChecked(window == active);
        QMainWindow* target = window;
        connect(item, &QAction::triggered, target, [target] {
            target->raise();
            target->activateWindow();
        });
    }
}

void MainMenu::addSpeechMenu(QMainWindow& window)
{
    QMenu* speech = window.menuBar()->addMenu(tr("&Speech"));
    speech->addAction(m_flushSpeech);
    speech->addSeparator();
    speech->addAction(m_muteSound);
    speech->addAction(m_muteSpeaking);
}

void MainMenu::addHelpMenu(QMainWindow& window)
{
    QMenu* help = window.menuBar()->addMenu(tr("&Help"));
    help->addAction(m_about);
}
