#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QMenu;

// A menu item that is switched on and off (Mute Sound, a window in the Window menu). Qt shows it
// to a screen reader as a plain menu item whose checkable state the Linux bridge drops, so an item
// that is off reads exactly like a command. As a check box it is read with its state, "on" or
// "off", wherever it is met: by focus as the menu is walked with the arrow keys, and as a child of
// the menu. Qt's menu counts only its own kinds of item when asked for an item's place, so the
// place of this one reads as unknown.
class CheckableMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit CheckableMenuItemAccessible(QAction& action);

    // Whether `action` is an item this interface stands for.
    static bool represents(const QAction& action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text text, const QString& value) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    // The menu the item is in: one action can sit in the menus of several windows, and the one
    // on screen is the one being read.
    QMenu* menu() const;

    QPointer<QAction> m_action;
};
