#include "views/MainMenu.h"

#include "state/MenuShortcuts.h"
#include "state/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A document or world command the window does not have: shown, so every menu bar has the same
// items, but never enabled.
QAction* unavailable(QMainWindow& window, const QString& text)
{
    // Parented to the window, so it is deleted with that window's menu bar items.
    auto* action = new QAction(text, &window);
    action->setEnabled(false);
    return action;
}

QAction* orUnavailable(QAction* action, QMainWindow& window, const QString& text)
{
    return action ? action : unavailable(window, text);
}

// One command of the Edit menu: the slot by which text fields, editors and item views do it, and
// the page's action in a web view (the output). Delete has neither: it removes the selected text
// of an editable field, and the output is never editable.
struct EditCommand {
    const char* slot;
    QWebEnginePage::WebAction webAction;
};

// The slot names must match the no-argument slots of Qt's text widgets, which invokeEditSlot looks
// up by name.
constexpr EditCommand cutCommand{"cut", QWebEnginePage::Cut};
constexpr EditCommand copyCommand{"copy", QWebEnginePage::Copy};
constexpr EditCommand pasteCommand{"paste", QWebEnginePage::Paste};
// With no slot and no web action, editFocusedWidget sends Delete to deleteSelectedText, and in a
// web view it does nothing.
constexpr EditCommand deleteCommand{nullptr, QWebEnginePage::NoWebAction};
constexpr EditCommand selectAllCommand{"selectAll", QWebEnginePage::SelectAll};

QWebEngineView* webViewAround(QWidget* widget)
{
    // Walks up from the focused widget, so focus on any child of a web view counts as the view
    // itself.
    for (; widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<QWebEngineView*>(widget))
            return view;
    }
    return nullptr;
}

void deleteSelectedText(QWidget* focused)
{
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        // del() with no selection would remove the character after the cursor, so it is called
        // only when text is selected.
        if (!line->isReadOnly() && line->hasSelectedText())
            line->del();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        // removeSelectedText does nothing without a selection, so no check is needed here.
        if (!plain->isReadOnly())
            plain->textCursor().removeSelectedText();
    } else if (auto* rich = qobject_cast<QTextEdit*>(focused)) {
        if (!rich->isReadOnly())
            rich->textCursor().removeSelectedText();
    }
}

void invokeEditSlot(QWidget* focused, const char* slot)
{
    // Builds the signature from the slot name, for example "copy()". A widget with no such method
    // is left alone, so Copy in a widget that cannot copy does nothing.
    const QByteArray signature = QByteArray(slot) + "()";
    if (focused->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(focused, slot);
}

// The one edit forwarding of every window: whatever has the keyboard does the edit.
void editFocusedWidget(const EditCommand& command)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    // The web view is checked first, so inside the output the page's own action is used even for
    // commands that have a slot.
    if (QWebEngineView* view = webViewAround(focused)) {
        if (command.webAction != QWebEnginePage::NoWebAction)
            view->page()->triggerAction(command.webAction);
    } else if (command.slot) {
        invokeEditSlot(focused, command.slot);
    } else {
        // Delete, the only command without a slot.
        deleteSelectedText(focused);
    }
}

bool isTextField(const QWidget* widget)
{
    // Read-only fields count too. Delete then goes to deleteSelectedText, which leaves them
    // unchanged, rather than removing a record.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

// In a window with a list of records, Delete removes the selected record, unless a text field has
// the keyboard: then it deletes text there, as everywhere else.
QAction* deleteItem(QMainWindow& window, QMenu& edit, const MainMenu::WindowItems& items)
{
    auto* action = new QAction(QObject::tr("&Delete"), &window);
    // The two callbacks are copied into the lambda. Focus is read when the item fires, so a text
    // field with the keyboard always wins over the record list.
    QObject::connect(action, &QAction::triggered, &window,
                     [perform = items.deleteSelection, possible = items.canDeleteSelection] {
                         QWidget* focused = QApplication::focusWidget();
                         if (isTextField(focused))
                             deleteSelectedText(focused);
                         else if (possible())
                             perform();
                     });
    QObject::connect(&edit, &QMenu::aboutToShow, action,
                     [action, possible = items.canDeleteSelection] {
                         // The enabled state is recomputed from whatever has the keyboard each
                         // time Edit opens; between openings it keeps the last result.
                         action->setEnabled(isTextField(QApplication::focusWidget()) || possible());
                     });
    return action;
}

QAction* editAction(QMainWindow& window, const QString& text, const QKeySequence& shortcut,
                    const EditCommand& command)
{
    auto* action = new QAction(text, &window);
    action->setShortcut(shortcut);
    // With the window as context, the connection ends when the window is destroyed.
    QObject::connect(action, &QAction::triggered, &window,
                     [command] { editFocusedWidget(command); });
    return action;
}

} // namespace

// These actions are owned by MainMenu and added to every window's bar, so one action carries one
// enabled and checked state across all windows.
MainMenu::MainMenu(QObject* parent)
    : QObject(parent)
    , m_about(makeAction(tr("&About Quorlan")))
    , m_keyboardHelp(makeAction(tr("&Keyboard")))
    , m_preferences(
          makeAction(tr("Pre&ferences…"), MainMenu::shortcut(MenuShortcuts::Command::preferences)))
    , m_speechPreferences(makeAction(tr("&Speech Preferences…")))
    , m_quit(makeAction(tr("&Quit"), MainMenu::shortcut(MenuShortcuts::Command::quit)))
    , m_newWorld(makeAction(tr("&New World…"), MainMenu::shortcut(MenuShortcuts::Command::newItem)))
    , m_open(makeAction(tr("&Open…"), MainMenu::shortcut(MenuShortcuts::Command::open)))
    , m_worldPicker(makeAction(tr("&World Picker")))
    , m_universalEvents(makeAction(tr("&Universal Events")))
    , m_flushSpeech(makeAction(tr("&Flush Speech")))
    , m_muteSound(makeAction(tr("Mute &Sound")))
    , m_muteSpeaking(makeAction(tr("Mute S&peaking")))
{
    m_about->setMenuRole(QAction::AboutRole);
    m_preferences->setMenuRole(QAction::PreferencesRole);
    m_quit->setMenuRole(QAction::QuitRole);
    // Checkable, so the Speech menu shows whether each mute is on.
    m_muteSound->setCheckable(true);
    m_muteSpeaking->setCheckable(true);
}

MainMenu::~MainMenu() = default;

// Every shortcut comes from the one table that the hot-key editor also refuses.
QKeySequence MainMenu::shortcut(MenuShortcuts::Command command)
{
    return QKeySequence(MenuShortcuts::forCommand(command));
}

QAction* MainMenu::makeAction(const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    return action;
}

void MainMenu::install(QMainWindow& window, const WindowItems& items)
{
    // Starts from an empty bar; the menus appear in the order of the calls below.
    window.menuBar()->clear();
    addFileMenu(window, items);
    addEditMenu(window, items);
    addWorldMenu(window, items);
    addWindowMenu(window);
    addSpeechMenu(window);
    addHelpMenu(window);
    // Only windows asked to be listed join the Window menu; the QPointer goes null when a window
    // is destroyed and is dropped at the next fill.
    if (items.listedInWindowMenu)
        m_listedWindows.append(&window);
}

QMenu* MainMenu::addMenu(QMainWindow& window, const QString& title)
{
    QMenu* menu = window.menuBar()->addMenu(title);
    // Every menu made here gets the Escape handling of eventFilter.
    menu->installEventFilter(this);
    return menu;
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Only Escape presses are intercepted; every other event reaches the menu unchanged.
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    // Left to itself, the menu would hand the keyboard to the menu bar, where typing goes nowhere
    // until a second Escape.
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        menu->hide();
        return true;
    }
    return false;
}

void MainMenu::addFileMenu(QMainWindow& window, const WindowItems& items)
{
    QMenu* file = addMenu(window, tr("&File"));
    // When the window has its own New item, that item keeps the New shortcut here. New World is
    // added as a copy with no shortcut that triggers the shared action, so one key does not belong
    // to two items of the same window.
    if (items.newItem) {
        file->addAction(items.newItem);
        auto* newWorld = new QAction(m_newWorld->text(), &window);
        connect(newWorld, &QAction::triggered, m_newWorld, &QAction::trigger);
        file->addAction(newWorld);
    } else {
        file->addAction(m_newWorld);
    }
    file->addAction(m_open);
    file->addMenu(makeRecentMenu(window));
    file->addSeparator();
    QAction* close = items.close;
    // A window without its own Close item gets one that closes the window, with the standard
    // shortcut.
    if (!close) {
        close = new QAction(tr("&Close"), &window);
        close->setShortcut(MainMenu::shortcut(MenuShortcuts::Command::close));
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
    QMenu* edit = addMenu(window, tr("&Edit"));
    auto* undo = new QAction(tr("Undo"), &window);
    undo->setShortcut(MainMenu::shortcut(MenuShortcuts::Command::undo));
    auto* redo = new QAction(tr("Redo"), &window);
    redo->setShortcut(MainMenu::shortcut(MenuShortcuts::Command::redo));
    // Without an undo manager both items stay disabled, keeping their plain titles.
    if (items.undoManager) {
        bindUndo(undo, redo, *items.undoManager);
    } else {
        undo->setEnabled(false);
        redo->setEnabled(false);
    }
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(editAction(window, tr("Cu&t"), MainMenu::shortcut(MenuShortcuts::Command::cut),
                               cutCommand));
    edit->addAction(editAction(window, tr("&Copy"),
                               MainMenu::shortcut(MenuShortcuts::Command::copy), copyCommand));
    edit->addAction(editAction(window, tr("&Paste"),
                               MainMenu::shortcut(MenuShortcuts::Command::paste), pasteCommand));
    // The record-deleting Delete needs both callbacks; otherwise Delete only removes selected
    // text.
    edit->addAction(items.deleteSelection && items.canDeleteSelection
                        ? deleteItem(window, *edit, items)
                        : editAction(window, tr("&Delete"), {}, deleteCommand));
    edit->addAction(editAction(window, tr("Select &All"),
                               MainMenu::shortcut(MenuShortcuts::Command::selectAll),
                               selectAllCommand));
    edit->addSeparator();
    edit->addAction(m_preferences);
    edit->addAction(m_speechPreferences);
}

// The list changes with every document opened anywhere, so it is read as the menu opens.
QMenu* MainMenu::makeRecentMenu(QMainWindow& window)
{
    auto* menu = new QMenu(tr("Open &Recent"), &window);
    menu->setObjectName(QStringLiteral("openRecentMenu"));
    // Without a way to read the list, the submenu is shown but stays disabled.
    if (!m_recentFiles.paths) {
        menu->setEnabled(false);
        return menu;
    }
    // The menu is filled now and again each time it is about to show.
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
    // Drops the previous fill's items, which addAction created with the menu as parent, before the
    // list is added again.
    menu.clear();
    int position = 0;
    // Each item shows the numbered file name and keeps the full path as its tooltip; the third
    // path, to Castle.world, reads "&3 Castle.world".
    for (const QString& path : paths)
        menu.addAction(listedItemText(++position, QFileInfo(path).fileName()), &menu,
                       [open, path] { open(path); })
            ->setToolTip(path);
    menu.addSeparator();
    // Clear Menu stays listed but is disabled when there is nothing to clear.
    menu.addAction(tr("&Clear Menu"), &menu, clear)->setEnabled(!paths.isEmpty());
}

QString MainMenu::listedItemText(int position, const QString& name)
{
    // A lone ampersand in a name would take the letter after it as the access key and vanish.
    const QString shown = QString(name).replace(u'&', QStringLiteral("&&"));
    // The tenth item takes 0 as its access key. Items outside 1 to 10 get no number. Position 3
    // with the name "R&D" gives "&3 R&&D", shown as "3 R&D" with 3 as the access key.
    if (position == 10)
        return QStringLiteral("1&0 %1").arg(shown);
    if (position < 1 || position > 9)
        return shown;
    return QStringLiteral("&%1 %2").arg(QString::number(position), shown);
}

void MainMenu::bindUndo(QAction* undo, QAction* redo, UndoManager& undoManager)
{
    // Reads titles and availability afresh from the manager; it runs on every change signal and
    // once now, so the items are right from the start.
    auto update = [undo, redo, &undoManager] {
        undo->setText(undoManager.undoMenuItemTitle());
        undo->setEnabled(undoManager.canUndo());
        redo->setText(undoManager.redoMenuItemTitle());
        redo->setEnabled(undoManager.canRedo());
    };
    connect(undo, &QAction::triggered, &undoManager, &UndoManager::undo);
    connect(redo, &QAction::triggered, &undoManager, &UndoManager::redo);
    // With undo as the context object, the update stops when that window's undo action is
    // destroyed.
    connect(&undoManager, &UndoManager::changed, undo, update);
    update();
}

void MainMenu::addWorldMenu(QMainWindow& window, const WindowItems& items)
{
    QMenu* world = addMenu(window, tr("&World"));
    world->addAction(orUnavailable(items.connect, window, tr("Co&nnect")));
    world->addAction(orUnavailable(items.disconnect, window, tr("&Disconnect")));
    world->addSeparator();
    world->addAction(orUnavailable(items.worldSettings, window, tr("World &Settings…")));
    world->addAction(orUnavailable(items.worldEvents, window, tr("World &Events…")));
    world->addSeparator();
    world->addAction(orUnavailable(items.clearOutput, window, tr("C&lear Output")));
}

void MainMenu::addWindowMenu(QMainWindow& window)
{
    QMenu* menu = addMenu(window, tr("Wi&ndow"));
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
    // Destroyed windows are removed before the list is read.
    m_listedWindows.removeAll(nullptr);
    if (m_listedWindows.isEmpty())
        return;
    menu->addSeparator();
    // Read once, so that at most one item is checked.
    const QWidget* active = QApplication::activeWindow();
    int position = 0;
    for (const QPointer<QMainWindow>& window : std::as_const(m_listedWindows)) {
        // A hidden window gets no item and takes no number, so the numbers run on without gaps
        // over the visible windows.
        if (!window->isVisible())
            continue;
        QAction* item = menu->addAction(
            listedItemText(++position, window->windowTitle().remove(QStringLiteral("[*]"))));
        item->setCheckable(true);
        item->setChecked(window == active);
        QMainWindow* target = window;
        // Raising brings the window to the front and activating gives it the keyboard; with the
        // window as context, the connection goes with it.
        connect(item, &QAction::triggered, target, [target] {
            target->raise();
            target->activateWindow();
        });
    }
}

void MainMenu::addSpeechMenu(QMainWindow& window)
{
    QMenu* speech = addMenu(window, tr("&Speech"));
    speech->addAction(m_flushSpeech);
    speech->addSeparator();
    speech->addAction(m_muteSound);
    speech->addAction(m_muteSpeaking);
}

void MainMenu::addHelpMenu(QMainWindow& window)
{
    QMenu* help = addMenu(window, tr("&Help"));
    help->addAction(m_keyboardHelp);
    help->addAction(m_about);
}
