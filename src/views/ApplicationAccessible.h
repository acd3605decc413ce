#pragma once

#include <QAccessibleObject>
#include <QObjectList>

class QWindow;

// The application as a screen reader sees it: its windows, less those that are never on screen.
// A web view renders through a scene window of its own that is never shown; Qt would list it
// among the application's windows as an empty frame named "Offscreen", once per session window.
class ApplicationAccessible : public QAccessibleObject {
public:
    ApplicationAccessible();

    QWindow* window() const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    // Whether a top-level window belongs among the application's accessible children.
    static bool isListed(const QWindow& window);

private:
    // The object of each listed window's root, in the order Qt keeps its windows.
    static QObjectList windowRoots();
};
