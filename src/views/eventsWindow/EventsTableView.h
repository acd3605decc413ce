#pragma once

#include <QTableView>

// The table of an events editor list. It turns the list's keys into requests for its tab (the
// tab knows the store), and makes a drag within the table a move and any other drop a copy, so
// that a record dropped from another window is copied and one dragged here is reordered.
class EventsTableView : public QTableView {
    Q_OBJECT

public:
    explicit EventsTableView(QWidget* parent = nullptr);

signals:
    void deleteRequested();
    void toggleEnabledRequested();
    // -1 one place up, +1 one place down.
    void moveRequested(int places);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Qt::DropAction dropActionFor(const QDropEvent& event) const;
    void useDropAction(QDropEvent& event) const;
};
