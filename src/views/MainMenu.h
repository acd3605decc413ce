#pragma once

#include "state/MenuShortcuts.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class UndoManager;

// The menu bar every window carries. The application's own commands are one set of actions shared
// by all the menu bars, so a check mark or an enabled state is the same wherever it shows; the
// commands that act on one window (its document, its undo history, its text, its world) come from
// that window, and those it leaves out show disabled.
class MainMenu : public QObject {
    Q_OBJECT

public:
    // What one window acts on. Document and world items left null show disabled; without an undo
    // manager Undo and Redo stay disabled. Cut, Copy, Paste, Delete and Select All act on the
    // focused widget of any window: a text field or editor edits itself, a web view's page (the
    // output) does the edit.
    struct WindowItems {
        QAction* close = nullptr;
        QAction* save = nullptr;
        QAction* saveAs = nullptr;
        QAction* duplicate = nullptr;
        QAction* revert = nullptr;
        UndoManager* undoManager = nullptr;
        QAction* connect = nullptr;
        QAction* disconnect = nullptr;
        QAction* clearOutput = nullptr;
        QAction* worldSettings = nullptr;
        QAction* worldEvents = nullptr;
        // An events window's New Trigger or New Macro: it takes the New key there, and New World…
        // goes without one, so one key never means two commands.
        QAction* newItem = nullptr;
        // What Edit > Delete removes when no text field has the keyboard (the selected trigger or
        // macro), and whether there is something to remove.
        std::function<void()> deleteSelection;
        std::function<bool()> canDeleteSelection;
        // Session windows are listed in the Window menu.
        bool listedInWindowMenu = false;
    };

    // Where Open Recent reads its list, each time it opens, and what its items do.
    struct RecentFiles {
        std::function<QStringList()> paths;
        std::function<void(const QString&)> open;
        std::function<void()> clear;
    };

    explicit MainMenu(QObject* parent = nullptr);
    ~MainMenu() override;

    void install(QMainWindow& window, const WindowItems& items);
    // Without it, Open Recent shows disabled.
    void setRecentFiles(RecentFiles recentFiles) { m_recentFiles = std::move(recentFiles); }

    QAction* about() const { return m_about; }
    QAction* keyboardHelp() const { return m_keyboardHelp; }
    QAction* preferences() const { return m_preferences; }
    QAction* speechPreferences() const { return m_speechPreferences; }
    QAction* quit() const { return m_quit; }
    QAction* newWorld() const { return m_newWorld; }
    QAction* open() const { return m_open; }
    QAction* worldPicker() const { return m_worldPicker; }
    QAction* universalEvents() const { return m_universalEvents; }
    QAction* flushSpeech() const { return m_flushSpeech; }
    QAction* muteSound() const { return m_muteSound; }
    QAction* muteSpeaking() const { return m_muteSpeaking; }

    // The shortcut of a menu item that has one; a window's own items (Close, Save, Save As…)
    // take theirs here too.
    static QKeySequence shortcut(MenuShortcuts::Command command);
    // Keeps Undo and Redo named and enabled after `undoManager`'s top step.
    static void bindUndo(QAction* undo, QAction* redo, UndoManager& undoManager);
    // Open Recent: one item a path (named after the file, numbered, the whole path as its tip),
    // then "Clear Menu", enabled when there is something to clear.
    static void fillRecentMenu(QMenu& menu, const QStringList& paths,
                               const std::function<void(const QString&)>& open,
                               const std::function<void()>& clear);
    // The text of the item at `position` (from 1) of a list made as the menu opens (windows,
    // recent files): the first nine take their number as access key, the tenth its 0 (as many
    // as Open Recent keeps); a name is shown as it is, ampersands and all.
    static QString listedItemText(int position, const QString& name);

protected:
    // Escape in a menu of the menu bar closes it and gives the keyboard back to where it was,
    // rather than leaving it in the menu bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* addMenu(QMainWindow& window, const QString& title);
    QAction* makeAction(const QString& text, const QKeySequence& shortcut = {});
    void addFileMenu(QMainWindow& window, const WindowItems& items);
    QMenu* makeRecentMenu(QMainWindow& window);
    void addEditMenu(QMainWindow& window, const WindowItems& items);
    void addWorldMenu(QMainWindow& window, const WindowItems& items);
    void addWindowMenu(QMainWindow& window);
    void addSpeechMenu(QMainWindow& window);
    void addHelpMenu(QMainWindow& window);
    void fillWindowMenu(QMenu* menu);

    QAction* m_about;
    QAction* m_keyboardHelp;
    QAction* m_preferences;
    QAction* m_speechPreferences;
    QAction* m_quit;
    QAction* m_newWorld;
    QAction* m_open;
    QAction* m_worldPicker;
    QAction* m_universalEvents;
    QAction* m_flushSpeech;
    QAction* m_muteSound;
    QAction* m_muteSpeaking;
    QList<QPointer<QMainWindow>> m_listedWindows;
    RecentFiles m_recentFiles;
};
