#pragma once

#include <QMainWindow>
#include <QSize>
#include <QString>

#include <memory>

class MainMenu;
class UndoManager;

// One of the application's own windows (preferences, speech preferences, universal events, world
// picker): the content its owner gives it under the main menu, with Undo and Redo on the
// application's shared history, and a frame kept between runs under the window's frame name. It
// deletes itself when closed.
class ApplicationWindow : public QMainWindow {
    Q_OBJECT

public:
    struct Kind {
        QString title;
        QString frameName;
        // Until the player gives it a frame of its own.
        QSize defaultSize{520, 400};
    };

    ApplicationWindow(const Kind& kind, std::unique_ptr<QWidget> content, MainMenu& mainMenu,
                      UndoManager& undoManager, QWidget* parent = nullptr);
    ~ApplicationWindow() override;

    const QString& frameName() const { return m_frameName; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void restoreFrame();

    QString m_frameName;
    QSize m_defaultSize;
};
