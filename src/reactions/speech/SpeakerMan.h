#pragma once

#include "reactions/speech/AudioCuePlayer.h"
#include "reactions/speech/SoundLibrary.h"
#include "reactions/speech/SoundPlayer.h"
#include "reactions/speech/SpeechEngine.h"
#include "reactions/speech/TextSpeaker.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// The application's speech manager: plays or speaks matched triggers' audio cues, speaks output
// and sample sentences, lists the voices and sounds the editors offer. Texts queue up and are
// spoken one after another, so continuous speech never cuts a line off; no call waits for speech.
// Lives on the main thread.
class SpeakerMan : public AudioCuePlayer, public TextSpeaker {
public:
    // `continuousSpeechRate` is read at every `speak`, so a changed preference applies at once.
    // The engine and the player must outlive the manager.
    SpeakerMan(SpeechEngine& engine, SoundPlayer& player, SoundLibrary sounds,
               std::function<int()> continuousSpeechRate);
    ~SpeakerMan() override;

    SpeakerMan(const SpeakerMan&) = delete;
    SpeakerMan& operator=(const SpeakerMan&) = delete;

    void playAudioCue(const AudioCue& cue, bool muteSound, bool muteSpeaking) override;
    // The English voices, by the last piece of their identifier: the names `speak` takes.
    QStringList voices() const;
    // Queues the text after those not yet spoken. Nothing is said when no English voice has an
    // identifier ending in `voice`.
    void speak(const QString& text, const QString& voice) override;
    // Ends the speech at the next word boundary and drops everything queued.
    void stop();
    QStringList soundNames();
    // What a speaking cue says (none for a sound or a silent cue): the trigger tester tells it.
    static std::optional<QString> textOf(const AudioCue& cue);

private:
    QList<SpeechVoice> englishVoices() const;
    std::optional<QString> voiceIdentifierFor(const QString& voice) const;
    double utteranceRate() const;
    void utteranceFinished();
    void sayNext();

    SpeechEngine& m_engine;
    SoundPlayer& m_player;
    SoundLibrary m_sounds;
    std::function<int()> m_continuousSpeechRate;
    std::deque<Utterance> m_queued;
    bool m_speaking = false;
};
