#pragma once

#include <QMainWindow>
#include <QString>

class MainMenu;
class UndoManager;

// One of the application's own windows (preferences, speech preferences, universal events, world
// picker): the main menu, with Undo and Redo on the application's shared history, and a frame
// kept between runs under the window's frame name. It deletes itself when closed.
class ApplicationWindow : public QMainWindow {
    Q_OBJECT

public:
    struct Kind {
        QString title;
        QString frameName;
        QString placeholder;
    };

    ApplicationWindow(const Kind& kind, MainMenu& mainMenu, UndoManager& undoManager,
                      QWidget* parent = nullptr);
    ~ApplicationWindow() override;

    const QString& frameName() const { return m_frameName; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void restoreFrame();

    QString m_frameName;
};
