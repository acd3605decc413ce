#pragma once

#include "state/AppPreferencesStore.h"
#include "state/SpeechPrefsPresenter.h"
#include "views/preferences/SpeechPrefsAudio.h"

#include "views/WhileShownSubscription.h"
#include <QStringList>

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class SpeechPrefsViewController;
}

// The speech preferences window: continuous speech on or off, its rate and its voice, and a
// button that says a sample sentence with that voice. Follows the store only while shown.
class SpeechPrefsViewController : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* sampleSentence = "The rain falls mainly in the plain.";

    explicit SpeechPrefsViewController(SpeechPrefsAudio audio, QWidget* parent = nullptr);
    ~SpeechPrefsViewController() override;

    void setStore(AppPreferencesStore* store);

    // The voice pop-up's content: the speech manager's voices, asked again at each read.
    QStringList voiceNames() const;

private:
    void showState();
    void showVoices();
    void showRate();
    void speakerButtonAction();

    std::unique_ptr<Ui::SpeechPrefsViewController> m_ui;
    SpeechPrefsAudio m_audio;
    SpeechPrefsPresenter m_presenter;
    // Last, so that it stops following before the rest goes.
    WhileShownSubscription<AppPreferencesStore> m_following;
};
