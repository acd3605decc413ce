/*
 * Holds the two list tabs from the form and a store pointer that it gives the tabs only while it
 * is visible. Showing hands the store over, hiding takes it back with null, and setStore while
 * hidden only remembers it. New, Delete and listFocusWidget act on whichever tab is current,
 * chosen by the tab index.
 */
#include "views/eventsWindow/EventsViewController.h"

#include "ui_EventsViewController.h"
#include "views/eventsWindow/EventsTableView.h"
#include "views/eventsWindow/MacrosTabController.h"
#include "views/eventsWindow/TriggersTabController.h"

EventsViewController::EventsViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::EventsViewController>())
{
    m_ui->setupUi(this);
    // Focus given to this widget goes on to the tab widget.
    setFocusProxy(m_ui->tabView);
    connect(m_ui->tabView, &QTabWidget::currentChanged, this,
            &EventsViewController::currentTabChanged);
}

EventsViewController::~EventsViewController() = default;

void EventsViewController::setStore(ReactionsStore* store)
{
    m_store = store;
    // While hidden the tabs keep null, and showEvent hands them the remembered store later.
    if (isVisible())
        giveStoreToTabs(store);
}

void EventsViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    giveStoreToTabs(m_store);
}

void EventsViewController::hideEvent(QHideEvent* event)
{
    // Null makes both tabs stop following the store and empties their lists.
    giveStoreToTabs(nullptr);
    QWidget::hideEvent(event);
}

void EventsViewController::giveStoreToTabs(ReactionsStore* store)
{
    m_ui->triggersTab->setStore(store);
    m_ui->macrosTab->setStore(store);
}

int EventsViewController::currentTab() const
{
    return m_ui->tabView->currentIndex();
}

void EventsViewController::setCurrentTab(int index)
{
    m_ui->tabView->setCurrentIndex(index);
}

EventsTabController& EventsViewController::shownTab() const
{
    // Any index other than macrosTab, including -1 when there is no current tab, gives the
    // triggers tab.
    if (currentTab() == macrosTab)
        return *m_ui->macrosTab;
    return *m_ui->triggersTab;
}

void EventsViewController::newItem()
{
    shownTab().insertNewItem();
}

QString EventsViewController::newItemTitle() const
{
    // Chosen the same way as shownTab, so the title always names what newItem inserts.
    return currentTab() == macrosTab ? tr("New Macro") : tr("New Trigger");
}

bool EventsViewController::canDelete() const
{
    return shownTab().canDelete();
}

void EventsViewController::deleteSelection()
{
    shownTab().deleteSelection();
}

QWidget* EventsViewController::listFocusWidget() const
{
    return shownTab().tableView();
}

TriggersTabController& EventsViewController::triggersTabController() const
{
    return *m_ui->triggersTab;
}

MacrosTabController& EventsViewController::macrosTabController() const
{
    return *m_ui->macrosTab;
}
