/*
 * Joins a table model, a case-insensitive filter proxy and the table, and turns what the player
 * does into store actions. Delivered states come in through showList under the
 * m_selectionIsChanging guard, so the selection they set is not dispatched back. A selection the
 * player makes is mapped to a whole-list row and dispatched through the subclass's selectAction.
 * Delete, insert and toggle go to the model. A move changes the model and then dispatches the new
 * selection. m_following subscribes through the subclass's subscribeTo.
 */
#include "views/eventsWindow/EventsTabController.h"

#include "ui_EventsTabController.h"
#include "views/eventsWindow/EventsTableView.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

EventsTabController::EventsTabController(EventsTableModel* model, const QString& listName,
                                         QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::EventsTabController>())
    , m_model(model)
    , m_filter(new QSortFilterProxyModel(this))
    , m_following(*this, [this](ReactionsStore& store) { return subscribeTo(store); })
{
    m_ui->setupUi(this);
    // As a child, the model is deleted along with the tab.
    m_model->setParent(this);
    m_filter->setSourceModel(m_model);
    // Only column 0's search text role is matched, not the text the cells display.
    m_filter->setFilterRole(EventsTableModel::searchTextRole);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_filter->setFilterKeyColumn(0);

    EventsTableView& table = *m_ui->tableView;
    table.setModel(m_filter);
    table.setAccessibleName(listName);
    table.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    // Room for a pattern and for a key with its menu mark; the last column takes the rest.
    table.horizontalHeader()->resizeSection(0, 200);
    table.horizontalHeader()->resizeSection(1, 120);
    m_ui->filterField->setAccessibleName(tr("Filter %1").arg(listName));
    // No focus proxy to the list: Qt then takes the page for one control and Tab skips the
    // filter; showing the page gives the list the focus instead.

    connect(table.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &EventsTabController::selectionChangedByPlayer);
    connect(&table, &EventsTableView::deleteRequested, this, &EventsTabController::deleteSelection);
    connect(&table, &EventsTableView::toggleEnabledRequested, this,
            &EventsTabController::toggleSelectedEnabled);
    connect(&table, &EventsTableView::moveRequested, this, &EventsTabController::moveSelection);
    connect(m_ui->filterField, &QLineEdit::textChanged, this, &EventsTabController::filterChanged);
}

EventsTabController::~EventsTabController() = default;

EventsTableView* EventsTabController::tableView() const
{
    return m_ui->tableView;
}

QLineEdit* EventsTabController::filterField() const
{
    return m_ui->filterField;
}

void EventsTabController::setStore(ReactionsStore* store)
{
    // The same store again neither reloads the rows nor subscribes again.
    if (store == m_following.store())
        return;
    {
        // Reloading the rows changes the view's selection, and the guard keeps that from being
        // dispatched as the player's choice.
        const SelectionChanging changing(m_selectionIsChanging);
        m_model->setStore(store);
    }
    m_following.setStore(store);
}

void EventsTabController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_ui->tableView->setFocus();
}

std::optional<int> EventsTabController::shownRow(int row) const
{
    // With a filter, whole-list row 5 may be shown as row 1; a row the filter hides maps to an
    // invalid index and gives none.
    const QModelIndex shown = m_filter->mapFromSource(m_model->index(row, 0));
    if (!shown.isValid())
        return std::nullopt;
    return shown.row();
}

void EventsTabController::showSelection(std::optional<int> row)
{
    // Kept even when hidden, so that filterChanged can show it again once the filter lets the row
    // through.
    m_shownSelection = row;
    QItemSelectionModel& selection = *m_ui->tableView->selectionModel();
    const std::optional<int> shown = row ? shownRow(*row) : std::nullopt;
    if (!shown) {
        selection.clearSelection();
        return;
    }
    const QModelIndex index = m_filter->index(*shown, 0);
    // Moves the current index as well as selecting the whole row, so keyboard navigation continues
    // from the selected record.
    selection.setCurrentIndex(index,
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::optional<int> EventsTabController::selectedRow() const
{
    const QModelIndexList rows = m_ui->tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    // Single selection leaves at most one row; it is mapped back from the filtered row so that the
    // store gets its row in the whole list.
    return m_filter->mapToSource(rows.front()).row();
}

void EventsTabController::selectionChangedByPlayer()
{
    // Set while this code changes the rows, the selection or the filter itself.
    if (m_selectionIsChanging)
        return;
    dispatch(selectAction(selectedRow()));
}

bool EventsTabController::canDelete() const
{
    return selectedRow().has_value();
}

void EventsTabController::deleteSelection()
{
    if (const std::optional<int> row = selectedRow())
        m_model->removeRecord(*row);
}

void EventsTabController::insertNewItem()
{
    m_model->insertNewRecord();
}

void EventsTabController::toggleSelectedEnabled()
{
    if (const std::optional<int> row = selectedRow())
        m_model->toggleRecordEnabled(*row);
}

void EventsTabController::moveSelection(int places)
{
    const std::optional<int> row = selectedRow();
    // Without a store the list is read-only.
    if (!row || !store())
        return;
    // Row 2 moving down gives target 3 and drop position 4; moving up gives target 1 and drop
    // position 1; row 0 moving up gives -1 and nothing happens.
    const int target = *row + places;
    if (target < 0 || target >= m_model->rowCount())
        return;
    // The drop position lies past the row the moved one goes below.
    m_model->moveRecord(*row, places < 0 ? target : target + 1);
    // The moved record stays selected at its new row.
    dispatch(selectAction(target));
}

void EventsTabController::filterChanged(const QString& text)
{
    // While filtering, shown rows are not neighbours in the list, so a drop between them could
    // not say where the record goes.
    const bool filtering = !text.isEmpty();
    EventsTableView& table = *m_ui->tableView;
    table.setDragEnabled(!filtering);
    table.setAcceptDrops(!filtering);
    table.setDragDropMode(filtering ? QAbstractItemView::NoDragDrop : QAbstractItemView::DragDrop);
    // Refiltering reshapes the proxy and with it the view's selection; the guard stops that from
    // reaching the store, and the store's own selection is put back afterwards.
    const SelectionChanging changing(m_selectionIsChanging);
    m_filter->setFilterFixedString(text);
    showSelection(m_shownSelection);
}

void EventsTabController::dispatch(const ReactionsAction& action) const
{
    // Without a store, the action is dropped.
    if (ReactionsStore* reactions = store())
        reactions->dispatch(action);
}
