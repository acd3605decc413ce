#include "views/AccessibleInterfaceFactory.h"

#include "views/ApplicationAccessible.h"
#include "views/CheckableMenuItemAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>

void AccessibleInterfaceFactory::install()
{
    QAccessible::installFactory(&AccessibleInterfaceFactory::interfaceFor);
}

// Qt asks once for each class name up an object's class chain; answering only for the most
// derived name keeps one interface per object.
QAccessibleInterface* AccessibleInterfaceFactory::interfaceFor(const QString& className,
                                                               QObject* object)
{
    if (object == QCoreApplication::instance() &&
        className == QLatin1StringView(object->metaObject()->className()))
        return new ApplicationAccessible;
    if (className != QLatin1StringView("QAction"))
        return nullptr;
    auto* action = qobject_cast<QAction*>(object);
    if (action && CheckableMenuItemAccessible::represents(*action))
        return new CheckableMenuItemAccessible(*action);
    return nullptr;
}
