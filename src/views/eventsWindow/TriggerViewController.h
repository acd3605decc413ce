#pragma once

#include "state/ReactionsStore.h"
#include "state/TriggerController.h"
#include "views/eventsWindow/EventsAudio.h"
#include "views/eventsWindow/SelectedTriggerSubscription.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TriggerViewController;
}

class QVBoxLayout;
class TriggerAppearanceViewController;
class TriggerAudioCueViewController;
class TriggerMatchingViewController;
class TriggerReplyViewController;

// The editor of the selected trigger: its pattern and how it is taken, with pages for the
// appearance, the audio cue, the matching and the reply. Every edit goes to the store as an
// action; the pane shows what the store's state says.
class TriggerViewController : public QWidget {
    Q_OBJECT

public:
    explicit TriggerViewController(EventsAudio audio, QWidget* parent = nullptr);
    ~TriggerViewController() override;

    // None leaves every control disabled. The store must outlive the pane, or be taken away
    // first.
    void setStore(ReactionsStore* store);

    // Empty, below the pages, for what the window adds under the editor.
    QVBoxLayout* extraArea();

    TriggerAppearanceViewController& appearanceViewController() { return *m_appearance; }
    TriggerAudioCueViewController& audioCueViewController() { return *m_audioCue; }
    TriggerMatchingViewController& matchingViewController() { return *m_matching; }
    TriggerReplyViewController& replyViewController() { return *m_reply; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTrigger(const std::shared_ptr<Trigger>& trigger);

    std::unique_ptr<Ui::TriggerViewController> m_ui;
    TriggerAppearanceViewController* m_appearance;
    TriggerAudioCueViewController* m_audioCue;
    TriggerMatchingViewController* m_matching;
    TriggerReplyViewController* m_reply;
    TriggerController m_controller{nullptr, nullptr};
    SelectedTriggerSubscription m_subscription;
};
