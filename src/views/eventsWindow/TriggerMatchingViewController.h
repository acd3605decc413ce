#pragma once

#include "state/ReactionsStore.h"
#include "state/TriggerMatchingController.h"
#include "views/eventsWindow/SelectedTriggerSubscription.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TriggerMatchingViewController;
}

class QButtonGroup;

// The trigger pane's matching page: how far a match reaches, the word ending, and the text put
// in place of the match.
class TriggerMatchingViewController : public QWidget {
    Q_OBJECT

public:
    explicit TriggerMatchingViewController(QWidget* parent = nullptr);
    ~TriggerMatchingViewController() override;

    void setStore(ReactionsStore* store);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTrigger(const std::shared_ptr<Trigger>& trigger);
    void showMatching();
    void matchingRadioButtonChanged(int matching, bool checked);

    std::unique_ptr<Ui::TriggerMatchingViewController> m_ui;
    QButtonGroup* m_matchings;
    TriggerMatchingController m_controller{nullptr, nullptr};
    SelectedTriggerSubscription m_subscription;
};
