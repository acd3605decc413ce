#pragma once

#include "state/ReactionsStore.h"
#include "state/TriggerReplyController.h"
#include "views/eventsWindow/SelectedTriggerSubscription.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TriggerReplyViewController;
}

// The trigger pane's reply page: the text sent back to the world on a match, and whether it is
// echoed in the output.
class TriggerReplyViewController : public QWidget {
    Q_OBJECT

public:
    explicit TriggerReplyViewController(QWidget* parent = nullptr);
    ~TriggerReplyViewController() override;

    void setStore(ReactionsStore* store);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTrigger(const std::shared_ptr<Trigger>& trigger);

    std::unique_ptr<Ui::TriggerReplyViewController> m_ui;
    TriggerReplyController m_controller{nullptr, nullptr};
    SelectedTriggerSubscription m_subscription;
};
