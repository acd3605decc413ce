#pragma once

#include "model/Trigger.h"
#include "state/ReactionsStore.h"
#include "views/eventsWindow/SelectedTriggerSubscription.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TriggerTesterViewController;
}

// Tries a typed line on the selected trigger as the player types, and tells what a session would
// do with it: whether it matches, the line shown or sent, the reply and the audio cue. Nothing is
// sent and nothing plays. It follows the store's trigger list while on screen, so an edit of the
// trigger shows in the result at once.
class TriggerTesterViewController : public QWidget {
    Q_OBJECT

public:
    explicit TriggerTesterViewController(QWidget* parent = nullptr);
    ~TriggerTesterViewController() override;

    // None disables the tester. The store must outlive the pane, or be taken back first.
    void setStore(ReactionsStore* store);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showResult();

    std::unique_ptr<Ui::TriggerTesterViewController> m_ui;
    std::shared_ptr<Trigger> m_trigger;
    SelectedTriggerSubscription m_subscription;
};
