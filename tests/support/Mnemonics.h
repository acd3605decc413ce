#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

// Access keys (Alt+letter) that more than one shown item of a window answers: menus of the menu
// bar, buttons, labels with a buddy and tabs. Qt hands an ambiguous key to each in turn, so Alt+F
// would open File one time and jump to a field the next. Each clash reads "Alt+F: File,
// Foreground".
inline QStringList mnemonicClashes(QMainWindow& window)
{
    QMap<QString, QStringList> owners;
    const auto add = [&](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            owners[key.toString()] << QString(text).remove(u'&');
    };
    for (QAction* menu : window.menuBar()->actions())
        add(menu->text());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible())
            add(button->text());
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && label->buddy())
            add(label->text());
    for (QTabBar* tabs : window.findChildren<QTabBar*>())
        if (tabs->isVisible())
            for (int index = 0; index < tabs->count(); ++index)
                add(tabs->tabText(index));
    QStringList clashes;
    for (auto owner = owners.cbegin(); owner != owners.cend(); ++owner)
        if (owner->size() > 1)
            clashes << owner.key() + QStringLiteral(": ") + owner->join(QStringLiteral(", "));
    return clashes;
}
