#include "views/eventsWindow/HotKeyEditor.h"

#include "reactions/KeyPressMapping.h"

#include <QAccessible>
#include <QKeyEvent>

namespace {

bool isModifierAlone(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Tab and Shift+Tab leave the field, as everywhere else; with Ctrl or Alt they are keys like any.
bool movesFocus(const QKeyEvent& event)
{
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    return tab && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

HotKeyEditor::HotKeyEditor(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    // Typed keys become the hot key; an input method would turn them into text first.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void HotKeyEditor::announce(const QString& outcome)
{
    setAccessibleDescription(outcome);
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    QAccessibleValueChangeEvent valueChanged(this, text());
    QAccessible::updateAccessibility(&valueChanged);
}

bool HotKeyEditor::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (!movesFocus(*keyEvent)) {
            // Accepting the override keeps the key from every menu and shortcut: it comes here
            // as a key press instead.
            keyEvent->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void HotKeyEditor::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (isModifierAlone(event->key()) || event->isAutoRepeat())
        return;
    if (m_handler)
        m_handler(KeyPressMapping::hotKeyFor(event->key(), event->modifiers()));
}
