/*
 * Answers the speech window's questions from the store's current preferences and turns edits into
 * named, dispatched actions, doing nothing without a store or a state.
 */
#include "state/SpeechPrefsPresenter.h"

#include <algorithm>
#include <utility>

SpeechPrefsPresenter::SpeechPrefsPresenter(AppPreferencesStore* store, QStringList voiceNames)
    : m_store(store)
    , m_voiceNames(std::move(voiceNames))
{}

bool SpeechPrefsPresenter::storeIsPresent() const
{
    return m_store && m_store->state();
}

const AppPreferences* SpeechPrefsPresenter::prefs() const
{
    return storeIsPresent() ? m_store->state()->prefs.get() : nullptr;
}

bool SpeechPrefsPresenter::enabled() const
{
    // prefs() is null without a store state, which reads as disabled.
    return prefs() && prefs()->continuousSpeechEnabled();
}

void SpeechPrefsPresenter::setEnabled(bool enabled) const
{
    if (storeIsPresent())
        m_store->dispatch(
            SetContinuousSpeechEnabledAction{enabled, QStringLiteral("Toggle Continuous Speech")});
}

int SpeechPrefsPresenter::rate() const
{
    // Without preferences the rate reads as the slowest.
    return prefs() ? prefs()->continuousSpeechRate() : slowestRate;
}

void SpeechPrefsPresenter::setRate(int rate) const
{
    if (storeIsPresent())
        m_store->dispatch(
            SetContinuousSpeechRateAction{rate, QStringLiteral("Change Speech Rate")});
}

int SpeechPrefsPresenter::rateMinimum() const
{
    // A stored rate of 5 gives a range of 5 to 25; a stored 18 gives 10 to 25.
    return std::min(slowestRate, rate());
}

int SpeechPrefsPresenter::rateMaximum() const
{
    return std::max(fastestRate, rate());
}

int SpeechPrefsPresenter::voiceIndex() const
{
    // No voices on offer gives -1. Otherwise a missing preferences record or an unlisted voice
    // both give 0, the first voice.
    if (m_voiceNames.isEmpty())
        return -1;
    const qsizetype found = prefs() ? m_voiceNames.indexOf(prefs()->continuousSpeechVoice()) : -1;
    return found < 0 ? 0 : static_cast<int>(found);
}

void SpeechPrefsPresenter::setVoiceIndex(int index) const
{
    // An out-of-range index, such as -1 from an empty list, dispatches nothing.
    if (storeIsPresent() && index >= 0 && index < m_voiceNames.size())
        m_store->dispatch(SetContinuousSpeechVoiceAction{m_voiceNames.at(index),
                                                         QStringLiteral("Change Speech Voice")});
}

QString SpeechPrefsPresenter::shownVoice() const
{
    const int index = voiceIndex();
    // Empty when there are no voices.
    return index < 0 ? QString() : m_voiceNames.at(index);
}
