#pragma once

#include "views/eventsWindow/EventsAudio.h"
#include "worldDocument/OpenWorldState.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ApplicationWindow;
class MainMenu;
class OpenWorld;
class QAction;
class QLabel;
class SessionViewController;
class World;
class WorldSettingsController;

// An open world's session window: the output above, the command input (or the connecting or
// disconnected pane) below. It shows the state its world publishes and hands every command to
// the world; the world decides.
class WindowController : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QStringView splitViewAutoSave = u"splitViewAutoSave";

    // Without the application's `mainMenu` the window makes a menu of its own, whose Open and
    // Quit it reports as openRequested and quitRequested. The world gets the window's output for
    // its session; the window ends that session when it goes.
    explicit WindowController(OpenWorld& world, MainMenu* mainMenu = nullptr,
                              QWidget* parent = nullptr);
    ~WindowController() override;

    SessionViewController& sessionViewController() { return *m_sessionView; }
    const QString& windowTitleText() const { return m_state.title; }

    QString windowTitleForDocumentDisplayName(const QString& displayName) const;
    // Lays the window out from the world: frame, input colours and font, output background.
    void applyWorld(const World& world);
    void changeWorld(std::shared_ptr<World> world);
    void clearOutput();
    void closeForGood();
    // The sounds and voices the world's events window offers, and what tries a trigger's cue.
    void setEventsAudio(EventsAudio audio) { m_eventsAudio = std::move(audio); }
    // World > World Settings…: a sheet on this window editing a copy of the world, which Apply
    // makes the world's, as one undoable step. One sheet at a time.
    WorldSettingsController& showWorldSetting();
    // Null while it is not open.
    WorldSettingsController* worldSettingsSheet() const;
    // World > World Events…: the world's own triggers and macros, one window per session window.
    ApplicationWindow& showWorldEvents();
    // Null while it is not open.
    ApplicationWindow* eventsWindowController() const;

signals:
    void openRequested();
    void quitRequested();
    // The window closed for good.
    void windowClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showState();
    void showPane(OpenWorldState::Pane pane);
    void buildMenus(MainMenu* mainMenu);
    MainMenu* makeOwnMenu();
    QAction* addWindowAction(const QString& text, const QKeySequence& shortcut,
                             const std::function<void()>& perform);
    void restoreFrame(const World& world);
    void applyVersion1Geometry(const World& world);
    void fitInputPaneToRows(int rows);
    void saveFrame();
    void cancelWorldSetting();
    QString frameName() const;
    QString eventsWindowTitle() const;

    QPointer<OpenWorld> m_world;
    SessionViewController* m_sessionView;
    OpenWorldState m_state;
    bool m_frameRestored = false;
    std::optional<int> m_appliedInputRows;
    QAction* m_save = nullptr;
    QAction* m_revert = nullptr;
    QLabel* m_notice = nullptr;
    QAction* m_connect = nullptr;
    QAction* m_disconnect = nullptr;
    MainMenu* m_mainMenu = nullptr;
    EventsAudio m_eventsAudio;
    QPointer<ApplicationWindow> m_eventsWindow;
    QPointer<WorldSettingsController> m_settingsSheet;
};
