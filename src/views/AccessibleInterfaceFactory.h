#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Where the application's own accessible interfaces replace Qt's: the application object, so a
// screen reader lists only windows a player can see, and checkable menu items, so they read as
// toggles. Installed once, right after the application object is made and before any window
// asks for an interface: Qt keeps the first interface it makes for an object.
class AccessibleInterfaceFactory {
public:
    static void install();

private:
    static QAccessibleInterface* interfaceFor(const QString& className, QObject* object);
};
