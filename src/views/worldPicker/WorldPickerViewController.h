#pragma once

#include "state/AppContext.h"
#include "views/WhileShownSubscription.h"
#include "views/WindowMenuContent.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class WorldPickerViewController;
}

class QTableView;
class RecordListModel;
class World;
class WorldWizardViewController;

// The world picker: the known worlds, one a row. It follows the world list only while on screen;
// each state it is given shows the list and its selection without dispatching, while a selection
// the player makes is dispatched. Connect, Return or a double click opens the selected world in a
// new window; Add opens a wizard (one per click) whose world goes in below the selection; Remove
// and Edit > Delete remove the selected world. Adding and removing are undoable.
class WorldPickerViewController : public QWidget, public WindowMenuContent {
    Q_OBJECT

public:
    using WorldsStore = AppContext::WorldsStore;
    // Given a world of its own to open, so that the document's edits never reach the list.
    using WorldOpener = std::function<void(std::shared_ptr<World> world)>;

    explicit WorldPickerViewController(QWidget* parent = nullptr);
    ~WorldPickerViewController() override;

    // Not owned; it must outlive the picker.
    void setStore(WorldsStore* store);
    void setWorldOpener(WorldOpener opener) { m_openWorld = std::move(opener); }

    QTableView* tableView() const;
    // The selected world of the last state shown; none when the selection names no world.
    const std::shared_ptr<World>& world() const { return m_world; }
    bool worldIsSelected() const { return m_world != nullptr; }

    WorldWizardViewController* addWorld();
    void openSelectedWorld();
    bool canDelete() const;
    void deleteSelection();

    void addMenuItems(MainMenu::WindowItems& items) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorldsStore::SubscriptionId subscribeTo(WorldsStore& store);
    void selectFirstWorldIfNone();
    void showList(const ItemListState<World>& list);
    void showSelection(std::optional<int> row);
    std::optional<int> selectedRow() const;
    void selectionChangedByPlayer();
    void wizardEnded(bool accepted, std::shared_ptr<World> world);
    void dispatch(const WorldsAction& action) const;

    std::unique_ptr<Ui::WorldPickerViewController> m_ui;
    RecordListModel* m_model;
    std::shared_ptr<World> m_world;
    WorldOpener m_openWorld;
    bool m_selectionIsChanging = false;
    // Last, so that it stops following before the rest goes.
    WhileShownSubscription<WorldsStore> m_following;
};
