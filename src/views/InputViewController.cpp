/*
 * Wires the command pane. A Forwarder stands between CommandHistory and the session, so the
 * history can be built once in the constructor while the session arrives later through setTarget.
 * Keys in the text area pass through handleTextAreaKey and the history. Keys sent to other widgets
 * of the same active window are caught by an application-wide event filter. There, typing meant
 * for the command is moved from the output into the text area, and every other key is offered to
 * the macros. commandSent is emitted by the Forwarder after a text has been handed to the session.
 */
#include "views/InputViewController.h"

#include "reactions/KeyPressMapping.h"
#include "views/InputTextView.h"
#include "worldDocument/CommandTarget.h"
#include "worldDocument/TypingKeys.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QVBoxLayout>

// Passes each call to the current target and does nothing without one; the two send calls also
// emit commandSent on the owning pane.
class InputViewController::Forwarder : public CommandTarget {
public:
    explicit Forwarder(InputViewController& pane)
        : m_pane(pane)
    {}

    void setTarget(CommandTarget* target) { m_target = target; }
    bool hasTarget() const { return m_target != nullptr; }

    bool handleMacroKey(const HotKey& pressed) override
    {
        // With no target no macro can match, so the key goes on to normal editing.
        return m_target && m_target->handleMacroKey(pressed);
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

private:
    InputViewController& m_pane;
    CommandTarget* m_target = nullptr;
};

// m_history takes references to m_textView and m_forwarder, so both are initialised before it;
// this relies on their order of declaration in the class.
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
    // Each key the text area receives goes here first; a true return keeps the editor from
    // handling it.
    m_textView->setKeyHandler([this](QKeyEvent* event) { return handleTextAreaKey(event); });
    // Macros answer wherever the focus is in this pane's window, as long as it is the active one.
    qApp->installEventFilter(this);
}

InputViewController::~InputViewController()
{
    // Removes the filter added in the constructor, so the application no longer routes events to
    // this pane once it is destroyed.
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
    // Without a session, or while this window is not active, the key edits the text as usual.
    if (!m_forwarder->hasTarget() || !isActiveWindow())
        return false;
    const HotKey pressed = KeyPressMapping::hotKeyFor(event->key(), event->modifiers());
    // The history decides. PassOn leaves the key to the editor, LineBreak inserts a newline and
    // Scroll becomes a signal; any other outcome counts as handled, so the editor never sees the
    // key.
    const CommandHistory::KeyOutcome outcome = m_history->handleKey(pressed);
    if (std::holds_alternative<CommandHistory::PassOn>(outcome))
        return false;
    if (std::holds_alternative<CommandHistory::LineBreak>(outcome)) {
        // Plain "\n", not the line separator Qt inserts for Shift+Return: the command holds
        // both lines as typed.
        m_textView->insertPlainText(QStringLiteral("\n"));
    } else if (const auto* scroll = std::get_if<OutputScripts::Scroll>(&outcome)) {
        emit scrollOutputRequested(*scroll);
    }
    return true;
}

bool InputViewController::handleWindowKey(QKeyEvent* event)
{
    // Macros need a session; without one the key reaches its widget unchanged.
    if (!m_forwarder->hasTarget())
        return false;
    return m_forwarder->handleMacroKey(
        KeyPressMapping::hotKeyFor(event->key(), event->modifiers()));
}

bool InputViewController::typedInOutput(const QWidget* receiver, const QKeyEvent& event) const
{
    // Only a press addressed to the output area or to a widget inside it qualifies, and only while
    // this pane is shown, so a hidden input pane never takes typing.
    if (!m_outputArea || !isVisible() ||
        (receiver != m_outputArea && !m_outputArea->isAncestorOf(receiver)))
        return false;
    const HotKey pressed = KeyPressMapping::hotKeyFor(event.key(), event.modifiers());
    // TypingKeys judges from the key and its text whether the press is typing meant for the
    // command rather than a key for the output.
    return TypingKeys::belongsToInput(pressed, event.text());
}

// The keyboard moves here with the key, so no key is lost on the way.
void InputViewController::typeHere(const QKeyEvent& event)
{
    m_textView->setFocus(Qt::OtherFocusReason);
    // A new event is sent because the original one is addressed to the output widget. The copy
    // keeps the key, modifiers, text, repeat flag and count, so the text area edits exactly as if
    // the key had been pressed there.
    QKeyEvent typed(QEvent::KeyPress, event.key(), event.modifiers(), event.text(),
                    event.isAutoRepeat(), event.count());
    QApplication::sendEvent(m_textView, &typed);
}

bool InputViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses delivered to widgets are looked at, which makes the static_cast below valid.
    // Presses already aimed at the text area are skipped.
    if (event->type() != QEvent::KeyPress || watched == m_textView || !watched->isWidgetType())
        return false;
    const QWidget* const target = static_cast<QWidget*>(watched);
    // Keys of other windows, and of this window while it is inactive, pass untouched.
    if (target->window() != window() || !isActiveWindow())
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // The text area offers the key to the macros itself.
    if (typedInOutput(target, *keyEvent)) {
        // Returning true swallows the original press, so the output widget does not also act on
        // it.
        typeHere(*keyEvent);
        return true;
    }
    // Any other key in this window is offered to the macros; a match consumes it, and otherwise it
    // reaches its widget.
    return handleWindowKey(keyEvent);
}
