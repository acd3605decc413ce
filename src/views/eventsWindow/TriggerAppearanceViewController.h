#pragma once

#include "state/ReactionsStore.h"
#include "state/TriggerAppearanceController.h"
#include "views/eventsWindow/SelectedTriggerSubscription.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

namespace Ui {
class TriggerAppearanceViewController;
}

class QButtonGroup;
class QCheckBox;

// The trigger pane's appearance page: hide the match, leave it or restyle it, with the style's
// faces and colours.
class TriggerAppearanceViewController : public QWidget {
    Q_OBJECT

public:
    explicit TriggerAppearanceViewController(QWidget* parent = nullptr);
    ~TriggerAppearanceViewController() override;

    void setStore(ReactionsStore* store);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTrigger(const std::shared_ptr<Trigger>& trigger);
    void showAppearance();
    void appearanceRadioButtonChanged(int appearance, bool checked);
    void foreColorChanged(const QColor& color);
    void backColorChanged(const QColor& color);

    std::unique_ptr<Ui::TriggerAppearanceViewController> m_ui;
    QButtonGroup* m_appearances;
    // Each named by its face word, the key it flips.
    std::vector<QCheckBox*> m_faceBoxes;
    TriggerAppearanceController m_controller{nullptr, nullptr};
    SelectedTriggerSubscription m_subscription;
};
