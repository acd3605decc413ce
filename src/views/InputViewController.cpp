#include "views/InputViewController.h"

#include "reactions/KeyPressMapping.h"
#include "views/InputTextView.h"
#include "worldDocument/CommandTarget.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QVBoxLayout>

class InputViewController::Forwarder : public CommandTarget {
public:
    explicit Forwarder(InputViewController& pane)
        : m_pane(pane)
    {}

    void setTarget(CommandTarget* target) { m_target = target; }
    bool hasTarget() const { return m_target != nullptr; }

    bool handleMacroKey(quint16 keyCode, quint64 modifierFlags) override
    {
        return m_target && m_target->handleMacroKey(keyCode, modifierFlags);
    }
    void sendRaw(const QString& text) override
    {
        if (!m_target)
            return;
        m_target->sendRaw(text);
        emit m_pane.commandSent();
    }
    void sendTypedCommand(const QString& command) override
    {
        if (!m_target)
            return;
        m_target->sendTypedCommand(command);
        emit m_pane.commandSent();
    }
    void suppressNextChangeCount() override
    {
        if (m_target)
            m_target->suppressNextChangeCount();
    }

private:
    InputViewController& m_pane;
    CommandTarget* m_target = nullptr;
};

InputViewController::InputViewController(QWidget* parent)
    : QWidget(parent)
    , m_textView(new InputTextView(this))
    , m_forwarder(std::make_unique<Forwarder>(*this))
    , m_history(std::make_unique<CommandHistory>(*m_textView, *m_forwarder))
{
    setObjectName(QStringLiteral("inputPane"));
    m_textView->setObjectName(QStringLiteral("commandInput"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
    setFocusProxy(m_textView);
    m_textView->setKeyHandler([this](QKeyEvent* event) { return handleTextAreaKey(event); });
    // Macros answer wherever the focus is in this pane's window, as long as it is the active one.
    qApp->installEventFilter(this);
}

InputViewController::~InputViewController()
{
    qApp->removeEventFilter(this);
}

void InputViewController::setTarget(CommandTarget* target)
{
    m_forwarder->setTarget(target);
}

void InputViewController::setColors(const QColor& text, const QColor& background)
{
    QPalette palette = m_textView->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, background);
    m_textView->setPalette(palette);
    // The caret takes the text's colour from the palette.
}

void InputViewController::setTextFont(const QFont& font)
{
    m_textView->setFont(font);
}

bool InputViewController::handleTextAreaKey(QKeyEvent* event)
{
    if (!m_forwarder->hasTarget() || !isActiveWindow())
        return false;
    const HotKey key = KeyPressMapping::hotKeyFor(event->key(), event->modifiers());
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!isReturn)
        return m_history->handleKey(key.keyCode(), key.modifierFlags());
    // Shift+Return breaks the line, as Alt+Return does, once no macro wants the key; the keypad's
    // Enter sends, as Return does.
    if (m_forwarder->handleMacroKey(key.keyCode(), key.modifierFlags()))
        return true;
    if (event->modifiers().testFlag(Qt::ShiftModifier))
        return false;
    return m_history->handleKey(CommandHistory::returnKeyCode, key.modifierFlags());
}

bool InputViewController::handleWindowKey(QKeyEvent* event)
{
    if (!m_forwarder->hasTarget())
        return false;
    const HotKey key = KeyPressMapping::hotKeyFor(event->key(), event->modifiers());
    return m_forwarder->handleMacroKey(key.keyCode(), key.modifierFlags());
}

bool InputViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched == m_textView || !watched->isWidgetType())
        return false;
    const QWidget* const target = static_cast<QWidget*>(watched);
    if (target->window() != window() || !isActiveWindow())
        return false;
    return handleWindowKey(static_cast<QKeyEvent*>(event));
}
