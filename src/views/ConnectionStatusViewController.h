#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class ConnectionStatusViewController;
}

// The lower pane of a session window while it has no connection to type into: the connecting
// pane (a busy indicator and Stop) or the disconnected pane (Connect and Close).
class ConnectionStatusViewController : public QWidget {
    Q_OBJECT

public:
    enum class Kind { connecting, disconnected };

    ConnectionStatusViewController(Kind kind, QWidget* parent = nullptr);
    ~ConnectionStatusViewController() override;

    // Where the pane connects to, for its message.
    void setAddress(const QString& hostAndPort);
    // Why the connection ended, for the disconnected pane's message; empty when the user ended it.
    void setReason(const QString& reason);
    // Puts the keyboard on the pane's first button (Stop, or Connect); Space or Return presses it.
    void focusFirstButton();

signals:
    void connectAction();
    void stopAction();
    void closeAction();

private:
    // Shown, and announced by a screen reader as the pane's name.
    void showMessage(const QString& message);

    Kind m_kind;
    std::unique_ptr<Ui::ConnectionStatusViewController> m_ui;
};
