#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>

class MainMenu;
class QMenu;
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

    // `makeRecentMenu` makes the Open Recent menu, owned by the window it is given; without it
    // the item shows disabled.
    ApplicationWindow(const Kind& kind, MainMenu& mainMenu, UndoManager& undoManager,
                      const std::function<QMenu*(QWidget*)>& makeRecentMenu = {},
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
