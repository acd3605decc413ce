#pragma once

#include "views/eventsWindow/EventsTabController.h"

// The list tab of a store's macros.
class MacrosTabController : public EventsTabController {
    Q_OBJECT

public:
    explicit MacrosTabController(QWidget* parent = nullptr);

protected:
    SubscriptionId subscribeTo(ReactionsStore& store) override;
    ReactionsAction selectAction(std::optional<int> row) const override;
};
