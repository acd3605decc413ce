/*
 * Builds a two-page stack with the trigger pane at index 0 and the macro pane at index 1, and
 * places the trigger tester in the trigger pane's extra area. The page order matters: the split
 * view sets the current page from the list's tab index, which is 0 for triggers and 1 for macros.
 */
#include "views/eventsWindow/DetailsTabViewController.h"

#include "views/eventsWindow/MacroViewController.h"
#include "views/eventsWindow/TriggerTesterViewController.h"
#include "views/eventsWindow/TriggerViewController.h"

#include <QVBoxLayout>

DetailsTabViewController::DetailsTabViewController(EventsAudio audio, QWidget* parent)
    : QStackedWidget(parent)
    , m_trigger(new TriggerViewController(std::move(audio), this))
    , m_tester(new TriggerTesterViewController(m_trigger))
    , m_macro(new MacroViewController(this))
{
    setObjectName(QStringLiteral("detailViewController"));
    m_trigger->extraArea()->addWidget(m_tester);
    addWidget(m_trigger);
    addWidget(m_macro);
}

DetailsTabViewController::~DetailsTabViewController() = default;

void DetailsTabViewController::setStore(ReactionsStore* store)
{
    m_trigger->setStore(store);
    m_tester->setStore(store);
    m_macro->setStore(store);
}
