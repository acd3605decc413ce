/*
 * Lays out the lists and the editor in a splitter, passes one store to both sides, and keeps the
 * editor page and the New command's title matched to the current list tab. The New action goes to
 * the shown tab through EventsViewController, and addMenuItems hands the menus the action together
 * with Delete callbacks that ask the list side.
 */
#include "views/eventsWindow/EventsSplitViewController.h"

#include "views/eventsWindow/DetailsTabViewController.h"
#include "views/eventsWindow/EventsViewController.h"

#include <QAction>
#include <QHBoxLayout>
#include <QSplitter>

EventsSplitViewController::EventsSplitViewController(EventsAudio audio, QWidget* parent)
    : QWidget(parent)
    , m_split(new QSplitter(Qt::Horizontal, this))
    , m_events(new EventsViewController(m_split))
    , m_details(new DetailsTabViewController(std::move(audio), m_split))
    , m_newItem(new QAction(this))
{
    setObjectName(QStringLiteral("eventsSplitViewController"));
    m_split->setObjectName(QStringLiteral("splitView"));
    // Neither side can be dragged down to nothing and disappear.
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_events);
    m_split->addWidget(m_details);
    // Extra width is shared 3:2, so 100 more pixels give the lists 60 and the editor 40.
    m_split->setStretchFactor(0, 3);
    m_split->setStretchFactor(1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);

    m_newItem->setShortcut(MainMenu::shortcut(MenuShortcuts::Command::newItem));
    connect(m_newItem, &QAction::triggered, m_events, &EventsViewController::newItem);
    connect(m_events, &EventsViewController::currentTabChanged, this,
            &EventsSplitViewController::showTab);
    // Called once here because currentChanged does not fire for the tab the form starts on.
    showTab(m_events->currentTab());
}

EventsSplitViewController::~EventsSplitViewController() = default;

void EventsSplitViewController::setStore(ReactionsStore* store)
{
    m_events->setStore(store);
    m_details->setStore(store);
}

void EventsSplitViewController::addMenuItems(MainMenu::WindowItems& items)
{
    items.newItem = m_newItem;
    // These lambdas capture this, so the menus must drop them before this content is destroyed.
    items.canDeleteSelection = [this] { return m_events->canDelete(); };
    items.deleteSelection = [this] { m_events->deleteSelection(); };
}

void EventsSplitViewController::showTab(int index)
{
    m_details->setCurrentIndex(index);
    m_newItem->setText(m_events->newItemTitle());
}
