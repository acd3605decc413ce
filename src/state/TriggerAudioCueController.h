#pragma once

#include "state/TriggerBinding.h"

#include <QString>
#include <QStringList>

// The audio cue sub-pane: silent, a sound, or speech with a voice. The sound and voice names come
// from the speech service, which lives with the desktop; the pane takes them once and hands them
// to every binding it makes.
class TriggerAudioCueController : public TriggerBinding {
public:
    TriggerAudioCueController(std::shared_ptr<Trigger> trigger, ReactionsStore* store,
                              QStringList soundNames, QStringList voiceNames);

    const QStringList& soundNames() const { return m_soundNames; }
    const QStringList& voiceNames() const { return m_voiceNames; }

    // For the radio group; silent without a trigger.
    TrigAudioType audioType() const;
    // A sound or a voice is chosen along with the type when the trigger has none, so that the
    // cue can be heard at once.
    void chooseAudioType(TrigAudioType audioType) const;

    bool radioIsEnabled() const { return storeIsPresent(); }

    // The pop-ups show the first entry for a name that is missing or not in the list.
    int soundIndex() const;
    void setSoundIndex(int index) const;
    int voiceIndex() const;
    void setVoiceIndex(int index) const;

    QString sayText() const;
    void setSayText(const QString& text) const;

    bool speakerIsEnabled() const;
    bool textIsEnabled() const;
    // Only the trigger's own text is spoken with a chosen voice in the pane's eyes, although the
    // spoken match uses the voice as well.
    bool voicePopUpIsEnabled() const { return textIsEnabled(); }

private:
    QStringList m_soundNames;
    QStringList m_voiceNames;
};
