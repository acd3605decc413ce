#include "views/ApplicationAccessible.h"

#include <QGuiApplication>
#include <QWindow>

ApplicationAccessible::ApplicationAccessible()
    : QAccessibleObject(QCoreApplication::instance())
{}

// A window of widgets is shown or hidden as the player asks, and stays listed while hidden, as Qt
// lists it, with the state saying so. A window no widget owns and nobody has shown renders for
// something else (a web view's scene): there is nothing in it to read.
bool ApplicationAccessible::isListed(const QWindow& window)
{
    if (window.type() == Qt::Popup || window.type() == Qt::Desktop)
        return false;
    return window.isVisible() || window.inherits("QWidgetWindow");
}

QObjectList ApplicationAccessible::windowRoots()
{
    QObjectList roots;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!isListed(*window))
            continue;
        if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
            roots.append(root->object());
    }
    return roots;
}

QWindow* ApplicationAccessible::window() const
{
    return nullptr;
}

int ApplicationAccessible::childCount() const
{
    return static_cast<int>(windowRoots().size());
}

int ApplicationAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    return static_cast<int>(windowRoots().indexOf(child->object()));
}

QAccessibleInterface* ApplicationAccessible::focusChild() const
{
    if (QWindow* window = QGuiApplication::focusWindow())
        return window->accessibleRoot();
    return nullptr;
}

QAccessibleInterface* ApplicationAccessible::parent() const
{
    return nullptr;
}

QAccessibleInterface* ApplicationAccessible::child(int index) const
{
    const QObjectList roots = windowRoots();
    if (index < 0 || index >= roots.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(roots.at(index));
}

QString ApplicationAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name:
        return QGuiApplication::applicationName();
    case QAccessible::Description:
        return QGuiApplication::applicationFilePath();
    default:
        return {};
    }
}

QAccessible::Role ApplicationAccessible::role() const
{
    return QAccessible::Application;
}

QAccessible::State ApplicationAccessible::state() const
{
    return {};
}
