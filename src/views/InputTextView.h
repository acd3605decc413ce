#pragma once

#include "worldDocument/CommandTextArea.h"

#include <QPlainTextEdit>

#include <functional>

class QKeyEvent;

// The editable area the user types commands into. Each key press is offered to its owner first
// (the command history and the macros); what the owner leaves edits the text as usual. It offers
// no context menu.
class InputTextView : public QPlainTextEdit, public CommandTextArea {
    Q_OBJECT

public:
    // True when the owner took the key.
    using KeyHandler = std::function<bool(QKeyEvent*)>;

    explicit InputTextView(QWidget* parent = nullptr);

    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    // How many lines the area shows when nothing else decides its height.
    void setRows(int rows);
    // The area's height for that many lines of its font, with its frame and margins.
    int heightForRows(int rows) const;
    QSize sizeHint() const override;
    // One line: the scroll bars would otherwise keep the area several lines high.
    QSize minimumSizeHint() const override;

    QString text() const override;
    void setText(const QString& text) override;
    void discardUndoActions() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    KeyHandler m_keyHandler;
    int m_rows = 2;
};
