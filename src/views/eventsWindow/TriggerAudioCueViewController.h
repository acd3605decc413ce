#pragma once

#include "state/ReactionsStore.h"
#include "state/TriggerAudioCueController.h"
#include "views/eventsWindow/EventsAudio.h"
#include "views/eventsWindow/SelectedTriggerSubscription.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class TriggerAudioCueViewController;
}

class QButtonGroup;
class QComboBox;

// The trigger pane's audio page: silent, a sound, the match spoken or a text said, with the
// voice, and a button to hear the cue.
class TriggerAudioCueViewController : public QWidget {
    Q_OBJECT

public:
    explicit TriggerAudioCueViewController(EventsAudio audio, QWidget* parent = nullptr);
    ~TriggerAudioCueViewController() override;

    void setStore(ReactionsStore* store);

    // Taken when the pane was made and kept for its life.
    const QStringList& currentSoundNames() const { return m_currentSoundNames; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTrigger(const std::shared_ptr<Trigger>& trigger);
    void showAudioType();
    void showNames(QComboBox& popUp, const QStringList& names, int index);
    void audioCueRadioButtonChanged(int audioType, bool checked);
    void speakerButtonAction();

    std::unique_ptr<Ui::TriggerAudioCueViewController> m_ui;
    EventsAudio m_audio;
    QStringList m_currentSoundNames;
    QButtonGroup* m_audioTypes;
    TriggerAudioCueController m_controller{nullptr, nullptr, {}, {}};
    SelectedTriggerSubscription m_subscription;
};
