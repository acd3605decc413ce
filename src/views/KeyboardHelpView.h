#pragma once

#include "state/MenuShortcuts.h"

#include <QString>
#include <QWidget>

#include <vector>

class QTableWidget;

// Help > Keyboard: the keys of the session window and the menus, one row a key, in a table a
// screen reader reads row by row ("Page Up, scrolls the output up a page"). Escape closes it.
class KeyboardHelpView : public QWidget {
    Q_OBJECT

public:
    struct Row {
        QString keys;
        QString action;
    };

    explicit KeyboardHelpView(QWidget* parent = nullptr);

    // The keys of typing and moving about, then every menu shortcut.
    static std::vector<Row> rows();

private:
    static std::vector<Row> typingRows();
    static QString menuItemOf(MenuShortcuts::Command command);

    QTableWidget* m_table;
};
