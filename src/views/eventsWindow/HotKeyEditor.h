#pragma once

#include "model/HotKey.h"

#include <QLineEdit>
#include <QString>

#include <functional>

// The macro pane's key-capture field. It shows the macro's key; while it has the keyboard, the
// next key press (with its modifiers) becomes a hot key handed to the completion handler and is
// never typed. It sees menu keys (Ctrl+S, Ctrl+Q…) before the menus do, so they can be refused
// rather than saving or quitting; Tab and Shift+Tab still move on, and a modifier pressed alone
// waits for the key it goes with.
class HotKeyEditor : public QLineEdit {
    Q_OBJECT

public:
    using CompletionHandler = std::function<void(const HotKey& key)>;

    explicit HotKeyEditor(QWidget* parent = nullptr);

    // Without a handler, key presses do nothing.
    void setCompletionHandler(CompletionHandler handler) { m_handler = std::move(handler); }

    // Tells a screen reader what came of the last key: taken, or refused and why.
    void announce(const QString& outcome);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CompletionHandler m_handler;
};
