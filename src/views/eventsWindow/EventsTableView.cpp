/*
 * Sets the table up for single whole-row selection with no in-place editing, and turns plain
 * Delete or Backspace, Space and Alt+Up or Alt+Down into signals. Its own startDrag offers a copy
 * by default. Drag enter, drag move and drop then replace the base class's action with a move for
 * a drag from this view and a copy for any other.
 */
#include "views/eventsWindow/EventsTableView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

EventsTableView::EventsTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setDragDropMode(DragDrop);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    setDefaultDropAction(Qt::CopyAction);
    setShowGrid(false);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
}

void EventsTableView::keyPressEvent(QKeyEvent* event)
{
    // Keypad and group-switch bits are masked out, so keypad keys still match the plain and Alt
    // combinations below.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~Qt::KeypadModifier & ~Qt::GroupSwitchModifier;
    if (modifiers == Qt::NoModifier &&
        (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        emit deleteRequested();
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Space) {
        emit toggleEnabledRequested();
        return;
    }
    if (modifiers == Qt::AltModifier &&
        (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // Alt+Up gives -1 and Alt+Down gives +1.
        emit moveRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QTableView::keyPressEvent(event);
}

// The item view would remove the dragged rows itself after a move; the store moves them.
void EventsTableView::startDrag(Qt::DropActions supportedActions)
{
    // These rows belong to the view's model, which is the filter proxy when a tab has set one.
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QMimeData* const data = model()->mimeData(rows);
    if (!data)
        return;
    auto* const drag = new QDrag(this);
    drag->setMimeData(data);
    // The result is ignored, so no rows are removed here whatever action the drop ended with.
    drag->exec(supportedActions | Qt::CopyAction, Qt::CopyAction);
}

Qt::DropAction EventsTableView::dropActionFor(const QDropEvent& event) const
{
    // A drag from another widget, or from outside the application, has a different or null source
    // and is copied.
    return event.source() == this ? Qt::MoveAction : Qt::CopyAction;
}

void EventsTableView::useDropAction(QDropEvent& event) const
{
    // Only an accepted event is changed; a drop the base class refused stays refused.
    if (!event.isAccepted())
        return;
    event.setDropAction(dropActionFor(event));
    event.accept();
}

void EventsTableView::dragEnterEvent(QDragEnterEvent* event)
{
    QTableView::dragEnterEvent(event);
    useDropAction(*event);
}

void EventsTableView::dragMoveEvent(QDragMoveEvent* event)
{
    // A drop from elsewhere shows no line between rows: it lands where it is dropped, as a copy.
    setDropIndicatorShown(event->source() == this);
    QTableView::dragMoveEvent(event);
    useDropAction(*event);
}

void EventsTableView::dropEvent(QDropEvent* event)
{
    // Set before the base class handles the drop, so the model receives a move for an internal
    // drag and a copy for any other.
    event->setDropAction(dropActionFor(*event));
    QTableView::dropEvent(event);
}
