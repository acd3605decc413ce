/*
 * Shows the world list of a worlds store in a table and turns the player's gestures into store
 * actions. While shown, the subscription hands each list state to showList, which replaces the
 * model's records and reselects the row with m_selectionIsChanging set. selectionChangedByPlayer
 * ignores those changes and dispatches only the player's own. Opening hands out a copy of m_world;
 * adding inserts after the selected row through a self-deleting wizard; deleting removes the
 * selected record by its ID. Every dispatch is dropped when no store is set.
 */
#include "views/worldPicker/WorldPickerViewController.h"

#include "model/World.h"
#include "state/RecordListModel.h"
#include "ui_WorldPickerViewController.h"
#include "views/SelectionChanging.h"
#include "views/worldPicker/WorldWizardViewController.h"

#include <QKeyEvent>
#include <QPointer>

#include <utility>

WorldPickerViewController::WorldPickerViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::WorldPickerViewController>())
    , m_model(new RecordListModel(this))
    , m_following(*this, [this](WorldsStore& store) { return subscribeTo(store); })
{
    m_ui->setupUi(this);
    QTableView& table = *m_ui->tableView;
    {
        // Guarded like every other programmatic selection change, so it is never taken for the
        // player's.
        const SelectionChanging changing(m_selectionIsChanging);
        table.setModel(m_model);
    }
    // Return, Enter, Delete and Backspace on the table are caught in eventFilter.
    table.installEventFilter(this);
    setFocusProxy(&table);
    // Connected after setModel, because the table's selection model belongs to the model that was
    // set.
    connect(table.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WorldPickerViewController::selectionChangedByPlayer);
    connect(&table, &QTableView::doubleClicked, this,
            &WorldPickerViewController::openSelectedWorld);
    connect(m_ui->connectButton, &QPushButton::clicked, this,
            &WorldPickerViewController::openSelectedWorld);
    connect(m_ui->addButton, &QPushButton::clicked, this, [this] { addWorld(); });
    connect(m_ui->removeButton, &QPushButton::clicked, this,
            &WorldPickerViewController::deleteSelection);
    // Disabled until a shown state has a selected world.
    m_ui->connectButton->setEnabled(false);
    m_ui->removeButton->setEnabled(false);
}

WorldPickerViewController::~WorldPickerViewController() = default;

void WorldPickerViewController::setStore(WorldsStore* store)
{
    // With the same store nothing changes, so following does not restart.
    if (store == m_following.store())
        return;
    m_following.setStore(store);
    // With no store no state will arrive, so the list is emptied here.
    if (!store)
        showList({});
}

QTableView* WorldPickerViewController::tableView() const
{
    return m_ui->tableView;
}

void WorldPickerViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    selectFirstWorldIfNone();
    m_ui->tableView->setFocus();
}

// A player who opens the picker to play presses Return or Connect at once; with no row selected
// both would do nothing.
void WorldPickerViewController::selectFirstWorldIfNone()
{
    if (!worldIsSelected() && m_model->rowCount() > 0)
        dispatch(SelectWorldAction{0});
}

bool WorldPickerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->tableView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the table from handling these keys itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openSelectedWorld();
            return true;
        }
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            deleteSelection();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

WorldPickerViewController::WorldsStore::SubscriptionId
WorldPickerViewController::subscribeTo(WorldsStore& store)
{
    // The list goes by address: a copy of every world, compared on every dispatch to skip
    // repeats, would cost more than the model's own search for what changed.
    struct Delivered {
        const ItemListState<World>* list;
    };
    return store.subscribe([](const WorldsState& state) { return Delivered{&state.worldList}; },
                           [this](const Delivered& delivered) { showList(*delivered.list); });
}

void WorldPickerViewController::showList(const ItemListState<World>& list)
{
    const SelectionChanging changing(m_selectionIsChanging);
    // m_world is null when the selection names no record. In that case the table's selection is
    // cleared even if list.selection holds a row.
    m_world = list.selectedRecord();
    m_model->setRecords(list.items);
    showSelection(m_world ? list.selection : std::nullopt);
    m_ui->connectButton->setEnabled(worldIsSelected());
    m_ui->removeButton->setEnabled(worldIsSelected());
}

void WorldPickerViewController::showSelection(std::optional<int> row)
{
    QItemSelectionModel& selection = *m_ui->tableView->selectionModel();
    if (!row) {
        selection.clearSelection();
        return;
    }
    // ClearAndSelect with Rows selects the whole row and makes it current, so selectedRow reads it
    // back.
    selection.setCurrentIndex(m_model->index(*row, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::optional<int> WorldPickerViewController::selectedRow() const
{
    const QModelIndexList rows = m_ui->tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    // With several selected rows, the first one listed is used.
    return rows.front().row();
}

void WorldPickerViewController::selectionChangedByPlayer()
{
    // Changes made by showList or during setup are not the player's, so they are not sent back.
    if (m_selectionIsChanging)
        return;
    dispatch(SelectWorldAction{selectedRow()});
}

WorldWizardViewController* WorldPickerViewController::addWorld()
{
    auto* wizard = new WorldWizardViewController(this);
    // Through QPointer, a wizard that ends after the picker is gone drops its world.
    wizard->setCompletion([picker = QPointer(this)](bool accepted, std::shared_ptr<World> world) {
        if (picker)
            picker->wizardEnded(accepted, std::move(world));
    });
    wizard->show();
    wizard->raise();
    wizard->activateWindow();
    return wizard;
}

void WorldPickerViewController::wizardEnded(bool accepted, std::shared_ptr<World> world)
{
    if (!accepted || !world)
        return;
    const std::optional<int> selected = selectedRow();
    // The new world goes below the selection, or at the end when nothing is selected. With row 2
    // selected it goes in at 3; with 5 rows and none selected, at 5.
    const int index = selected ? *selected + 1 : m_model->rowCount();
    dispatch(InsertWorldAction{std::move(world), index, tr("New World")});
    // Selected after the insertion, so the new row is current once the store's state comes back.
    dispatch(SelectWorldAction{index});
    m_ui->tableView->scrollTo(m_model->index(index, 0));
}

bool WorldPickerViewController::canDelete() const
{
    return selectedRow().has_value();
}

void WorldPickerViewController::deleteSelection()
{
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    // The record is found by its row in the model and removed by its ID, so the action does not
    // depend on the row.
    if (const std::shared_ptr<QuorlanObject> record = m_model->recordAt(*row))
        dispatch(RemoveWorldAction{record->objectID(), tr("Delete World")});
}

void WorldPickerViewController::openSelectedWorld()
{
    // Uses the world of the last state shown; nothing happens when there is no world or no opener
    // set.
    if (m_world && m_openWorld)
        m_openWorld(m_world->copyWithOwnRecords());
}

void WorldPickerViewController::addMenuItems(MainMenu::WindowItems& items)
{
    // The items capture this picker, so they must not be called once it is gone.
    items.canDeleteSelection = [this] { return canDelete(); };
    items.deleteSelection = [this] { deleteSelection(); };
}

void WorldPickerViewController::dispatch(const WorldsAction& action) const
{
    // With no store the action is dropped.
    if (WorldsStore* store = m_following.store())
        store->dispatch(action);
}
