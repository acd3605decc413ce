#pragma once

#include "state/ReactionsStore.h"
#include "views/WindowMenuContent.h"
#include "views/eventsWindow/EventsAudio.h"

#include <QSize>
#include <QWidget>

class DetailsTabViewController;
class EventsViewController;
class QAction;
class QSplitter;

// An events window's content: the trigger and macro lists on the left, the editor pane of the
// shown list's selected record on the right. The window's owner gives it the store it edits: the
// application's universal one or a world document's.
class EventsSplitViewController : public QWidget, public WindowMenuContent {
    Q_OBJECT

public:
    // An events window's size until the player gives it one: room for the lists and the editor.
    static constexpr QSize windowSize{900, 560};

    explicit EventsSplitViewController(EventsAudio audio, QWidget* parent = nullptr);
    ~EventsSplitViewController() override;

    void setStore(ReactionsStore* store);

    EventsViewController& eventsViewController() { return *m_events; }
    DetailsTabViewController& detailViewController() { return *m_details; }
    QSplitter& splitView() { return *m_split; }
    // File > New Trigger or New Macro, after the shown list.
    QAction* newItemAction() const { return m_newItem; }

    void addMenuItems(MainMenu::WindowItems& items) override;

private:
    void showTab(int index);

    QSplitter* m_split;
    EventsViewController* m_events;
    DetailsTabViewController* m_details;
    QAction* m_newItem;
};
