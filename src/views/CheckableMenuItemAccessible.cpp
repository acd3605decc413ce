/*
 * Presents a checkable QAction in a QMenu to accessibility clients as a checkbox with a single
 * toggle action. The action's menu is found through its associated objects, preferring a visible
 * one. Window, parent, rect and state are all read through that menu. Name, accelerator and
 * description come from the action's text, shortcut and tip, and doAction triggers the action.
 */
#include "views/CheckableMenuItemAccessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

namespace {

// The item's text as read: a lone ampersand marks the access key, two stand for one ("Rock &&
// Roll" is "Rock & Roll").
QString withoutAccessKeyMarks(const QString& text)
{
    QString shown;
    for (qsizetype index = 0; index < text.size(); ++index) {
        // Example: "Rock && Roll". At the first '&' the index skips to the second one, which is
        // then kept, giving "Rock & Roll". "&File" becomes "File". A trailing lone '&' is kept.
        if (text.at(index) == u'&' && index + 1 < text.size())
            ++index;
        shown += text.at(index);
    }
    return shown;
}

} // namespace

CheckableMenuItemAccessible::CheckableMenuItemAccessible(QAction& action)
    : m_action(&action)
{}

bool CheckableMenuItemAccessible::represents(const QAction& action)
{
    // Submenu entries, separators and plain items are left to Qt. An item must also sit in at
    // least one QMenu.
    if (!action.isCheckable() || action.isSeparator() || action.menu())
        return false;
    const QList<QObject*> owners = action.associatedObjects();
    return std::any_of(owners.begin(), owners.end(),
                       [](QObject* owner) { return qobject_cast<QMenu*>(owner) != nullptr; });
}

QMenu* CheckableMenuItemAccessible::menu() const
{
    if (!m_action)
        return nullptr;
    // An action can sit in several menus. The open one wins, and otherwise the first menu found is
    // used.
    QMenu* first = nullptr;
    for (QObject* owner : m_action->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(owner);
        if (!menu)
            continue;
        if (menu->isVisible())
            return menu;
        if (!first)
            first = menu;
    }
    return first;
}

bool CheckableMenuItemAccessible::isValid() const
{
    // The interface is valid only while the action has a menu to place it in.
    return m_action && menu();
}

QObject* CheckableMenuItemAccessible::object() const
{
    return m_action;
}

QWindow* CheckableMenuItemAccessible::window() const
{
    QMenu* owner = menu();
    return owner ? owner->windowHandle() : nullptr;
}

QAccessibleInterface* CheckableMenuItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface* CheckableMenuItemAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(menu());
}

QAccessibleInterface* CheckableMenuItemAccessible::child(int) const
{
    return nullptr;
}

int CheckableMenuItemAccessible::childCount() const
{
    return 0;
}

int CheckableMenuItemAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QString CheckableMenuItemAccessible::text(QAccessible::Text kind) const
{
    if (!m_action)
        return {};
    switch (kind) {
    case QAccessible::Name:
        return withoutAccessKeyMarks(m_action->text());
    case QAccessible::Accelerator:
        // An explicit shortcut wins. Otherwise the access key marked in the text is reported, for
        // example Alt+F for "&File".
        return m_action->shortcut().isEmpty()
                   ? QKeySequence::mnemonic(m_action->text()).toString(QKeySequence::NativeText)
                   : m_action->shortcut().toString(QKeySequence::NativeText);
    case QAccessible::Description:
        // Qt makes a tip from the text when none was set; a recent file's tip is its path.
        return m_action->toolTip() == withoutAccessKeyMarks(m_action->text()) ? QString()
                                                                              : m_action->toolTip();
    default:
        return {};
    }
}

void CheckableMenuItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect CheckableMenuItemAccessible::rect() const
{
    QMenu* owner = menu();
    if (!owner || !m_action)
        return {};
    const QRect local = owner->actionGeometry(m_action);
    // actionGeometry is in the menu's own coordinates, so it is shifted by the menu's screen
    // origin.
    return local.translated(owner->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role CheckableMenuItemAccessible::role() const
{
    return QAccessible::CheckBox;
}

QAccessible::State CheckableMenuItemAccessible::state() const
{
    QAccessible::State state;
    QMenu* owner = menu();
    if (!m_action || !owner)
        return state;
    // The item counts as invisible whenever its menu is closed, even if the action itself is
    // visible.
    state.invisible = !owner->isVisible() || !m_action->isVisible();
    state.focusable = true;
    state.focused = owner->isVisible() && owner->activeAction() == m_action;
    state.disabled = !m_action->isEnabled();
    state.checkable = true;
    state.checked = m_action->isChecked();
    return state;
}

void* CheckableMenuItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Only the action interface is offered, which is the one that carries the toggle.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList CheckableMenuItemAccessible::actionNames() const
{
    return {toggleAction()};
}

void CheckableMenuItemAccessible::doAction(const QString& actionName)
{
    // Both the toggle and press names are accepted, although only toggle is listed. A disabled
    // item ignores both.
    if (m_action && m_action->isEnabled() &&
        (actionName == toggleAction() || actionName == pressAction()))
        m_action->trigger();
}

QStringList CheckableMenuItemAccessible::keyBindingsForAction(const QString&) const
{
    return {};
}
