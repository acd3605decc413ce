#pragma once

#include "state/AppPreferencesStore.h"

#include <QString>
#include <QStringList>

// What the speech preferences window shows of one state of the preferences store, with the voices
// the speech manager offered when the state came. A new one is made for every state; it reads the
// record as it is now and changes it only by dispatching.
class SpeechPrefsPresenter {
public:
    // With the speech manager's rate mapping, 10 is the engine's slowest and 25 its fastest; the
    // rates outside speak no differently.
    static constexpr int slowestRate = 10;
    static constexpr int fastestRate = 25;

    explicit SpeechPrefsPresenter(AppPreferencesStore* store = nullptr,
                                  QStringList voiceNames = {});

    bool storeIsPresent() const;
    const QStringList& voiceNames() const { return m_voiceNames; }
    // The speech manager lists English voices only, so without one nothing can be spoken.
    bool hasContinuousSpeech() const { return !m_voiceNames.isEmpty(); }

    bool enabled() const;
    void setEnabled(bool enabled) const;

    int rate() const;
    void setRate(int rate) const;
    // The control's range: the rates that differ, widened to show a stored rate outside them as
    // it is rather than moving it.
    int rateMinimum() const;
    int rateMaximum() const;

    // The first voice for a voice that is empty or not on offer; -1 when none is.
    int voiceIndex() const;
    void setVoiceIndex(int index) const;
    // The voice the sample sentence is spoken with: the one the pop-up shows.
    QString shownVoice() const;

private:
    const AppPreferences* prefs() const;

    AppPreferencesStore* m_store;
    QStringList m_voiceNames;
};
