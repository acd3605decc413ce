/*
 * Shows a read-only two-column table of keys and what they do, filled from rows(). rows() joins a
 * fixed list of typing and moving keys with one row for each entry of MenuShortcuts::all(), whose
 * descriptions come from menuItemOf. The table is the view's focus proxy, so focusing the view
 * puts the keyboard on the table. An Escape action local to this view closes the window that holds
 * it.
 */
#include "views/KeyboardHelpView.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableWidget>
#include <QVBoxLayout>

KeyboardHelpView::KeyboardHelpView(QWidget* parent)
    : QWidget(parent)
    , m_table(new QTableWidget(this))
{
    // Built once; the table's row count and its cells both come from this one list, so they cannot
    // disagree.
    const std::vector<Row> shown = rows();
    m_table->setObjectName(QStringLiteral("keysTable"));
    m_table->setAccessibleName(tr("Keys"));
    m_table->setColumnCount(2);
    // The rows must exist before setItem can place cells in them.
    m_table->setRowCount(static_cast<int>(shown.size()));
    m_table->setHorizontalHeaderLabels({tr("Key"), tr("What it does")});
    // Row numbers are hidden, so each row reads as just its key and its description; the
    // description column takes any spare width.
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // With tab navigation off, Tab leaves the table for the window's next control instead of
    // stepping from cell to cell.
    m_table->setTabKeyNavigation(false);
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(shown[row].keys));
        m_table->setItem(row, 1, new QTableWidgetItem(shown[row].action));
    }
    // The key column is sized to its longest entry; the stretched description column gets the
    // rest.
    m_table->resizeColumnToContents(0);
    // typingRows always supplies rows, so cell (0,0) exists, and the table has a current row
    // before it first takes focus.
    m_table->setCurrentCell(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    setFocusProxy(m_table);

    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape acts only while the keyboard is in this view or one of its children, so the key keeps
    // its other meanings in other windows.
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Closes the top-level window, not just this widget.
    connect(close, &QAction::triggered, this, [this] { window()->close(); });
    addAction(close);
}

std::vector<KeyboardHelpView::Row> KeyboardHelpView::rows()
{
    std::vector<Row> all = typingRows();
    // Each shortcut is written in the platform's native form, as its menus show it, and paired
    // with the menu item it opens.
    for (const MenuShortcuts::Shortcut& shortcut : MenuShortcuts::all())
        all.push_back({QKeySequence(QKeyCombination(shortcut.modifiers, shortcut.key))
                           .toString(QKeySequence::NativeText),
                       menuItemOf(shortcut.command)});
    return all;
}

std::vector<KeyboardHelpView::Row> KeyboardHelpView::typingRows()
{
    // Keys handled by the command pane and by menus, not by a menu shortcut, so MenuShortcuts
    // cannot list them.
    return {
        {tr("Return"), tr("Sends the command")},
        {tr("Shift+Return, Alt+Return"), tr("Starts a new line in the command")},
        {tr("Up, Down"), tr("Shows the previous or next command of the history; Down on a "
                            "command being typed puts it away unsent")},
        {tr("Page Up, Page Down"), tr("Scrolls the output a page up or down")},
        {tr("Ctrl+Home, Ctrl+End"), tr("Scrolls the output to its start or its end")},
        {tr("Tab, Shift+Tab"), tr("Moves between the output and the command, and between the "
                                  "controls of a window")},
        {tr("Escape"), tr("From the output, goes back to the command; closes an open menu, and "
                          "this window")},
        {tr("Alt+underlined letter"), tr("Opens that menu, or moves to that control")},
        {tr("Alt+N, then 1 to 9"), tr("Brings that session window to the front (Window menu)")},
    };
}

QString KeyboardHelpView::menuItemOf(MenuShortcuts::Command command)
{
    switch (command) {
    case MenuShortcuts::Command::newItem:
        // One shortcut serves two items: New World, and the window's own New item where an events
        // window has one.
        return tr("File > New World; New Trigger or New Macro in an events window");
    case MenuShortcuts::Command::open:
        return tr("File > Open");
    case MenuShortcuts::Command::close:
        return tr("File > Close");
    case MenuShortcuts::Command::save:
        return tr("File > Save");
    case MenuShortcuts::Command::saveAs:
        return tr("File > Save As");
    case MenuShortcuts::Command::quit:
        return tr("File > Quit");
    case MenuShortcuts::Command::undo:
        return tr("Edit > Undo");
    case MenuShortcuts::Command::redo:
        return tr("Edit > Redo");
    case MenuShortcuts::Command::cut:
        return tr("Edit > Cut");
    case MenuShortcuts::Command::copy:
        return tr("Edit > Copy");
    case MenuShortcuts::Command::paste:
        return tr("Edit > Paste");
    case MenuShortcuts::Command::selectAll:
        return tr("Edit > Select All");
    case MenuShortcuts::Command::preferences:
        return tr("Edit > Preferences");
    }
    // Reached only for a value outside the listed commands, giving an empty description.
    return {};
}
