/*
 * Maps the audio cue pop-ups to the trigger's sound and voice names using the name lists given at
 * construction. Reads fall back to silent, index 0 or empty text. Writes are sent through the
 * inherited dispatch.
 */
#include "state/TriggerAudioCueController.h"

#include <algorithm>
#include <utility>

namespace {

// Example: with names {"A","B"}, the name "C" gives indexOf -1 and std::max raises it to 0; a
// missing name also gives 0.
int indexIn(const QStringList& names, const std::optional<QString>& name)
{
    return name ? std::max(0, static_cast<int>(names.indexOf(*name))) : 0;
}

// An index outside the list gives no name, so the setters then send nothing.
std::optional<QString> nameAt(const QStringList& names, int index)
{
    if (index < 0 || index >= names.size())
        return std::nullopt;
    return names.at(index);
}

} // namespace

TriggerAudioCueController::TriggerAudioCueController(std::shared_ptr<Trigger> trigger,
                                                     ReactionsStore* store, QStringList soundNames,
                                                     QStringList voiceNames)
    : TriggerBinding(std::move(trigger), store)
    , m_soundNames(std::move(soundNames))
    , m_voiceNames(std::move(voiceNames))
{}

TrigAudioType TriggerAudioCueController::audioType() const
{
    return trigger() ? trigger()->audioType() : TrigAudioType::silent;
}

void TriggerAudioCueController::chooseAudioType(TrigAudioType audioType) const
{
    // Needed before dispatch because the trigger is dereferenced below to check for a sound or
    // voice.
    if (!storeIsPresent())
        return;
    dispatch(TriggerAction::SetAudioType{audioType});
    // Every non-silent type other than sound needs a voice, so it receives the first voice name
    // when the trigger has none. With empty lists the type alone is set.
    if (audioType == TrigAudioType::sound) {
        if (!trigger()->sound() && !m_soundNames.isEmpty())
            dispatch(TriggerAction::SetSound{m_soundNames.front()});
    } else if (audioType != TrigAudioType::silent) {
        if (!trigger()->voice() && !m_voiceNames.isEmpty())
            dispatch(TriggerAction::SetVoice{m_voiceNames.front()});
    }
}

int TriggerAudioCueController::soundIndex() const
{
    return trigger() ? indexIn(m_soundNames, trigger()->sound()) : 0;
}

void TriggerAudioCueController::setSoundIndex(int index) const
{
    if (const auto name = nameAt(m_soundNames, index))
        dispatch(TriggerAction::SetSound{name});
}

int TriggerAudioCueController::voiceIndex() const
{
    return trigger() ? indexIn(m_voiceNames, trigger()->voice()) : 0;
}

void TriggerAudioCueController::setVoiceIndex(int index) const
{
    if (const auto name = nameAt(m_voiceNames, index))
        dispatch(TriggerAction::SetVoice{name});
}

QString TriggerAudioCueController::sayText() const
{
    return trigger() ? trigger()->say().value_or(QString()) : QString();
}

void TriggerAudioCueController::setSayText(const QString& text) const
{
    dispatch(TriggerAction::SetSayText{text});
}

bool TriggerAudioCueController::speakerIsEnabled() const
{
    // The store check guarantees a trigger before it is dereferenced.
    return storeIsPresent() && trigger()->audioType() != TrigAudioType::silent;
}

bool TriggerAudioCueController::textIsEnabled() const
{
    return storeIsPresent() && trigger()->audioType() == TrigAudioType::sayText;
}
