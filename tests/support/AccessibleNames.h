#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

// What a screen reader finds under a widget: every control the keyboard can reach should
// announce a name, the text of its visible label where it has one.

namespace accessibleNames {

inline QString describe(QAccessibleInterface& accessible)
{
    const QObject* object = accessible.object();
    if (!object)
        return QStringLiteral("(no object) role %1").arg(accessible.role());
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

// A pop-up answers its current choice as its name, which says what is chosen but not what for; on
// Linux a screen reader finds what for in the label that names the pop-up as its buddy.
inline bool hasName(QAccessibleInterface& accessible)
{
    if (qobject_cast<const QComboBox*>(accessible.object()))
        return !accessible.relations(QAccessible::Label).isEmpty();
    return !accessible.text(QAccessible::Name).trimmed().isEmpty();
}

inline void collectUnnamed(QAccessibleInterface& accessible, QStringList& unnamed)
{
    const QAccessible::State state = accessible.state();
    if (state.invisible)
        return;
    // A table cell is data, not a control: an empty one is read as blank.
    if (state.focusable && !state.disabled && accessible.role() != QAccessible::Cell &&
        !hasName(accessible))
        unnamed << describe(accessible);
    for (int index = 0; index < accessible.childCount(); ++index)
        if (QAccessibleInterface* child = accessible.child(index))
            collectUnnamed(*child, unnamed);
}

} // namespace accessibleNames

// The shown, enabled, focusable controls in `root` (itself included) whose accessible name is
// empty, each as its class and object name (`QLineEdit "hostField"`), in the order of the
// accessibility tree.
inline QStringList focusableWithoutAccessibleName(QWidget& root)
{
    QStringList unnamed;
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&root))
        accessibleNames::collectUnnamed(*accessible, unnamed);
    return unnamed;
}
