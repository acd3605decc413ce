#pragma once

#include "state/EventsTableModel.h"
#include "state/ReactionsStore.h"
#include "views/SelectionChanging.h"
#include "views/WhileShownSubscription.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class EventsTabController;
}

class EventsTableView;
class QLineEdit;
class QSortFilterProxyModel;

// One list tab of the events editor: a filter field above a table of the store's triggers or
// macros. It follows the store only while it is on screen. Each state the store delivers updates
// the rows and shows the state's selection without dispatching; a selection the player makes is
// dispatched, and so are the list's edits (the check box, delete, moves and drops), so that all
// of them are undoable and every other view of the store follows.
class EventsTabController : public QWidget {
    Q_OBJECT

public:
    ~EventsTabController() override;

    // Not owned; null empties the list and makes it read-only.
    void setStore(ReactionsStore* store);
    ReactionsStore* store() const { return m_following.store(); }

    EventsTableView* tableView() const;
    QLineEdit* filterField() const;
    EventsTableModel& tableModel() const { return *m_model; }

    // The selected record's row in the whole list, filtered or not; none without a selection.
    std::optional<int> selectedRow() const;
    bool canDelete() const;
    void deleteSelection();
    void insertNewItem();

protected:
    // `model` becomes a child of the tab.
    EventsTabController(EventsTableModel* model, const QString& listName, QWidget* parent);

    using SubscriptionId = ReactionsStore::SubscriptionId;
    // What each kind of list supplies: following its own list of the state, and telling the store
    // which row is selected.
    virtual SubscriptionId subscribeTo(ReactionsStore& store) = 0;
    virtual ReactionsAction selectAction(std::optional<int> row) const = 0;

    // The rows and selection of a delivered state.
    template <typename Record>
    void showList(const std::vector<std::shared_ptr<Record>>& records, std::optional<int> selection)
    {
        const SelectionChanging changing(m_selectionIsChanging);
        m_model->showRecords(records);
        showSelection(selection);
    }

    void showEvent(QShowEvent* event) override;

private:
    void showSelection(std::optional<int> row);
    void selectionChangedByPlayer();
    void toggleSelectedEnabled();
    void moveSelection(int places);
    void filterChanged(const QString& text);
    void dispatch(const ReactionsAction& action) const;
    // Between the whole list's rows and the shown (filtered) rows.
    std::optional<int> shownRow(int row) const;

    std::unique_ptr<Ui::EventsTabController> m_ui;
    EventsTableModel* m_model;
    QSortFilterProxyModel* m_filter;
    // The store's selection, which a filter may hide but never changes.
    std::optional<int> m_shownSelection;
    bool m_selectionIsChanging = false;
    // Last, so that it stops following before the rest goes.
    WhileShownSubscription<ReactionsStore> m_following;
};
