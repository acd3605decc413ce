/*
 * Declares the triggers list tab, which gives the base list tab its store subscription and its
 * selection action.
 */
#pragma once

#include "views/eventsWindow/EventsTabController.h"

// The list tab of a store's triggers.
class TriggersTabController : public EventsTabController {
    Q_OBJECT

public:
    explicit TriggersTabController(QWidget* parent = nullptr);

protected:
    SubscriptionId subscribeTo(ReactionsStore& store) override;
    ReactionsAction selectAction(std::optional<int> row) const override;
};
