/*
 * Sends audio cues either to the sound player or into a first-in, first-out queue of utterances
 * for the speech engine. speak builds an utterance from the matching English voice and the rate
 * read at that moment, and appends it. sayNext hands the head of the queue to the engine only
 * while nothing is being spoken. The finished handler, set in the constructor and cleared in the
 * destructor, resets m_speaking and starts the next utterance. stop also resets the flag, because
 * a stopped utterance is never reported finished.
 */
#include "reactions/speech/SpeakerMan.h"

#include <algorithm>

SpeakerMan::SpeakerMan(SpeechEngine& engine, SoundPlayer& player, SoundLibrary sounds,
                       std::function<int()> continuousSpeechRate)
    : m_engine(engine)
    , m_player(player)
    , m_sounds(std::move(sounds))
    , m_continuousSpeechRate(std::move(continuousSpeechRate))
{
    m_engine.setFinishedHandler([this] { utteranceFinished(); });
}

SpeakerMan::~SpeakerMan()
{
    // The handler's lambda captures this, so clearing it stops the engine from calling into a
    // destroyed manager.
    m_engine.setFinishedHandler({});
}

// A sound cue never falls back to speech: muted, or naming no sound, it is simply silent.
void SpeakerMan::playAudioCue(const AudioCue& cue, bool muteSound, bool muteSpeaking)
{
    if (!muteSound && cue.audioType == TrigAudioType::sound && cue.sound) {
        if (const std::optional<QString> file = m_sounds.fileOf(*cue.sound))
            m_player.play(*file);
        return;
    }
    if (muteSpeaking || !cue.voice)
        return;
    if (const std::optional<QString> text = textOf(cue))
        speak(*text, *cue.voice);
}

QStringList SpeakerMan::voices() const
{
    QStringList names;
    for (const SpeechVoice& voice : englishVoices())
        names.append(voice.identifier.split(u'.').constLast());
    return names;
}

void SpeakerMan::speak(const QString& text, const QString& voice)
{
    // A blank text says nothing, and an engine may never report it finished, which would hold
    // up the queue behind it.
    if (text.trimmed().isEmpty())
        return;
    const std::optional<QString> identifier = voiceIdentifierFor(voice);
    if (!identifier)
        return;
    m_queued.push_back({text, *identifier, utteranceRate()});
    sayNext();
}

void SpeakerMan::stop()
{
    m_queued.clear();
    // Without this reset, sayNext would refuse every later utterance, since no finish report comes
    // for the stopped one.
    m_speaking = false;
    m_engine.stop();
}

QStringList SpeakerMan::soundNames()
{
    return m_sounds.soundNames();
}

std::optional<QString> SpeakerMan::textOf(const AudioCue& cue)
{
    switch (cue.audioType) {
    case TrigAudioType::speakEvent:
        // A speak-event cue says the matched text, or the cue's name when nothing was matched.
        return cue.matchedText.isEmpty() ? cue.name : cue.matchedText;
    case TrigAudioType::sayText:
        return cue.say;
    case TrigAudioType::silent:
    case TrigAudioType::sound:
        break;
    }
    return std::nullopt;
}

QList<SpeechVoice> SpeakerMan::englishVoices() const
{
    QList<SpeechVoice> english;
    for (const SpeechVoice& voice : m_engine.voices()) {
        if (voice.language.startsWith(u"en-"))
            english.append(voice);
    }
    return english;
}

std::optional<QString> SpeakerMan::voiceIdentifierFor(const QString& voice) const
{
    for (const SpeechVoice& candidate : englishVoices()) {
        // A suffix test, so the first English voice in engine order whose identifier ends with
        // `voice` wins; an empty `voice` matches the first English voice.
        if (candidate.identifier.endsWith(voice))
            return candidate.identifier;
    }
    return std::nullopt;
}

// The preference's 15 is the engine's normal rate; 5 and below bottom out at its slowest.
double SpeakerMan::utteranceRate() const
{
    const SpeechRateRange range = m_engine.rateRange();
    // A preference of 15 gives (15-5)/10 = 1 times normal. A preference of 25 gives 2 times
    // normal, clamped to maximum if above it. A preference of 5 or less gives 0 or below, clamped
    // to minimum.
    const double rate = (m_continuousSpeechRate() - 5) / 10.0 * range.normal;
    if (rate < range.minimum)
        return range.minimum;
    if (rate > range.maximum)
        return range.maximum;
    return rate;
}

void SpeakerMan::utteranceFinished()
{
    m_speaking = false;
    sayNext();
}

void SpeakerMan::sayNext()
{
    // One utterance at a time: the engine is given the next one only after the finished handler
    // has cleared m_speaking.
    if (m_speaking || m_queued.empty())
        return;
    m_speaking = true;
    const Utterance next = std::move(m_queued.front());
    m_queued.pop_front();
    m_engine.say(next);
}
