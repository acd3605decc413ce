#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class SessionViewController;
}

class ConnectionStatusViewController;
class InputViewController;
class OutputViewController;
class QSplitter;

// A session window's content: the output on top and, below a divider, one of three panes: the
// command input, the connecting pane or the disconnected pane.
class SessionViewController : public QWidget {
    Q_OBJECT

public:
    enum class Pane { input = 0, connecting = 1, disconnected = 2 };

    explicit SessionViewController(QWidget* parent = nullptr);
    ~SessionViewController() override;

    void showPane(Pane pane);
    Pane shownPane() const;

    OutputViewController& outputViewController();
    InputViewController& inputViewController();
    ConnectionStatusViewController& connectingPane() { return *m_connecting; }
    ConnectionStatusViewController& disconnectedPane() { return *m_disconnected; }
    QSplitter& splitView();

private:
    std::unique_ptr<Ui::SessionViewController> m_ui;
    ConnectionStatusViewController* m_connecting;
    ConnectionStatusViewController* m_disconnected;
};
