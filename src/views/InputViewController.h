#pragma once

#include "output/OutputScripts.h"
#include "worldDocument/CommandHistory.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CommandTarget;
class InputTextView;
class QColor;
class QFont;
class QKeyEvent;

// The command input pane of a session window. Key presses anywhere in its window are offered to
// the macros (universal first, then the world's); in the text area, Return sends the command and
// Up and Down walk the history of the last 100 commands. Typing in the output area goes on here.
// Keys of other windows are not its own.
class InputViewController : public QWidget {
    Q_OBJECT

public:
    explicit InputViewController(QWidget* parent = nullptr);
    ~InputViewController() override;

    // The session the pane types into; not owned. Without one, every key edits the text.
    void setTarget(CommandTarget* target);
    // The window's output, where typed keys are meant for this pane (see TypingKeys).
    void setOutputArea(QWidget* output) { m_outputArea = output; }

    InputTextView& textView() { return *m_textView; }
    const CommandHistory& history() const { return *m_history; }

    void setColors(const QColor& text, const QColor& background);
    void setTextFont(const QFont& font);

signals:
    // A command went to the session (typed, or a lone carriage return).
    void commandSent();
    // A page key in the text area moves the output instead.
    void scrollOutputRequested(OutputScripts::Scroll scroll);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The target stands in until there is a session, so the history always has one.
    class Forwarder;

    bool handleTextAreaKey(QKeyEvent* event);
    bool handleWindowKey(QKeyEvent* event);
    bool typedInOutput(const QWidget* receiver, const QKeyEvent& event) const;
    void typeHere(const QKeyEvent& event);

    InputTextView* m_textView;
    std::unique_ptr<Forwarder> m_forwarder;
    std::unique_ptr<CommandHistory> m_history;
    QPointer<QWidget> m_outputArea;
};
