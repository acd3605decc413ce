/*
 * Tests SpeakerMan and SoundLibrary, with fakes that record what would be spoken or played in
 * place of a real speech engine and sound player. The fixture builds SpeakerMan only on first use,
 * from the fake engine, the fake player, a SoundLibrary with a bundled Click path and the fixture
 * folder, and a callback that reads m_rate. This lets a test change the fake voices, the rate
 * range or the rate first. The cases cover which audio cues play a sound or speak under each mute
 * flag, how English voices are offered and chosen, rate scaling, the queue of utterances waiting
 * for the engine to finish, stopping, and how the library lists and finds sound files.
 */
#include "reactions/speech/SpeakerMan.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Speaks nothing: keeps what it was asked, and finishes an utterance when the test says so.
class FakeSpeechEngine : public SpeechEngine {
public:
    QList<SpeechVoice> voices() const override { return m_voices; }
    SpeechRateRange rateRange() const override { return m_range; }
    // Only records the utterance. Nothing is finished until the test calls finishUtterance.
    void say(const Utterance& utterance) override { m_said.append(utterance); }
    void stop() override { ++m_stops; }
    void setFinishedHandler(std::function<void()> handler) override
    {
        m_finished = std::move(handler);
    }

    // Calls the handler SpeakerMan installed. An empty std::function throws
    // std::bad_function_call, so the tests rely on SpeakerMan having set one.
    void finishUtterance() { m_finished(); }
    QStringList saidTexts() const
    {
        QStringList texts;
        for (const Utterance& utterance : m_said)
            texts.append(utterance.text);
        return texts;
    }

    // The default is one English voice whose identifier ends in "kal", the voice name the cues
    // use.
    QList<SpeechVoice> m_voices{{u"org.flite.kal"_s, u"en-US"_s}};
    // The rate cases show these three values acting as the lowest, normal and highest rate.
    SpeechRateRange m_range{0.0, 0.5, 1.0};
    QList<Utterance> m_said;
    // Counts calls to stop, so a test can check that SpeakerMan passed a stop on to the engine.
    int m_stops = 0;
    std::function<void()> m_finished;
};

class FakeSoundPlayer : public SoundPlayer {
public:
    void play(const QString& filePath) override { m_played.append(filePath); }

    QStringList m_played;
};

class SpeakerManTest : public testing::Test {
protected:
    SpeakerManTest()
    {
        // Puts an empty bell.oga two folders down, so "bell" must be found in a subfolder of the
        // library folder.
        QDir(m_folder.path()).mkpath(u"theme/stereo"_s);
        writeTestFile(soundFile(), "");
    }

    QString soundFile() const { return m_folder.filePath(u"theme/stereo/bell.oga"_s); }

    // Built on first call so a test can set m_engine.m_voices or m_range beforehand. The rate
    // lambda captures this, so later changes to m_rate are seen.
    SpeakerMan& speaker()
    {
        if (!m_speaker) {
            m_speaker.emplace(m_engine, m_player,
                              SoundLibrary(u"/bundled/Click.wav"_s, {m_folder.path()}),
                              [this] { return m_rate; });
        }
        return *m_speaker;
    }

    QTemporaryDir m_folder;
    FakeSpeechEngine m_engine;
    FakeSoundPlayer m_player;
    int m_rate = 15;
    // Left empty until speaker() first runs.
    std::optional<SpeakerMan> m_speaker;
};

// played "bell" stands for the fixture's sound file. An empty played or said means nothing should
// be played or spoken.
struct CueCase {
    const char* description;
    AudioCue cue;
    bool muteSound;
    bool muteSpeaking;
    const char* played;
    const char* said;
};

void PrintTo(const CueCase& cueCase, std::ostream* out)
{
    *out << cueCase.description;
}

// A sound cue, in which only the sound and the voice vary. The say text is always present, to show
// that a sound cue does not speak it.
AudioCue soundCue(std::optional<QString> sound, std::optional<QString> voice = std::nullopt)
{
    return {TrigAudioType::sound, u"pattern"_s, u"matched"_s,
            std::move(sound),     u"say"_s,     std::move(voice)};
}

// A speak-event cue with "bell" as its sound, to show that this type plays nothing.
AudioCue speakEventCue(const QString& matchedText, std::optional<QString> voice = u"kal"_s)
{
    return {TrigAudioType::speakEvent, u"pattern"_s, matchedText, u"bell"_s, u"say"_s,
            std::move(voice)};
}

// A say-text cue: what it says comes from its own text, not from the matched text.
AudioCue sayTextCue(std::optional<QString> say, std::optional<QString> voice = u"kal"_s)
{
    return {TrigAudioType::sayText, u"pattern"_s,    u"matched"_s, u"bell"_s,
            std::move(say),         std::move(voice)};
}

class SpeakerManCue : public SpeakerManTest, public testing::WithParamInterface<CueCase> {};

TEST_P(SpeakerManCue, PlaysOrSpeaksWhatTheCueAndTheMuteFlagsSay)
{
    const CueCase& cueCase = GetParam();
    speaker().playAudioCue(cueCase.cue, cueCase.muteSound, cueCase.muteSpeaking);

    const QString played = QString::fromUtf8(cueCase.played);
    // "bell" is turned into the fixture's file path. Any other name is compared as written, such
    // as the bundled Click path.
    EXPECT_EQ(m_player.m_played, played.isEmpty()
                                     ? QStringList()
                                     : QStringList{played == u"bell" ? soundFile() : played});
    const QString said = QString::fromUtf8(cueCase.said);
    EXPECT_EQ(m_engine.saidTexts(), said.isEmpty() ? QStringList() : QStringList{said});
}

// A sound cue never speaks, even when it has a voice or its sound has no file. A speak event with
// an empty match speaks the pattern. Muting sound does not stop speech, a missing voice or say
// text means silence, and a silent cue does nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeakerManCue,
    testing::Values(
        CueCase{"sound", soundCue(u"bell"_s), false, false, "bell", ""},
        CueCase{"sound with speaking muted", soundCue(u"bell"_s), false, true, "bell", ""},
        CueCase{"sound muted", soundCue(u"bell"_s, u"kal"_s), true, false, "", ""},
        CueCase{"bundled click", soundCue(u"Click"_s), false, false, "/bundled/Click.wav", ""},
        CueCase{"sound of no file never speaks", soundCue(u"nowhere"_s, u"kal"_s), false, false, "",
                ""},
        CueCase{"sound cue without a sound", soundCue(std::nullopt, u"kal"_s), false, false, "",
                ""},
        CueCase{"matched text", speakEventCue(u"matched"_s), false, false, "", "matched"},
        CueCase{"empty match speaks the name", speakEventCue(u""_s), false, false, "", "pattern"},
        CueCase{"speech with sound muted", speakEventCue(u"matched"_s), true, false, "", "matched"},
        CueCase{"speech muted", speakEventCue(u"matched"_s), false, true, "", ""},
        CueCase{"no voice", speakEventCue(u"matched"_s, std::nullopt), false, false, "", ""},
        CueCase{"say text", sayTextCue(u"fixed"_s), false, false, "", "fixed"},
        CueCase{"say without text", sayTextCue(std::nullopt), false, false, "", ""},
        CueCase{"say without voice", sayTextCue(u"fixed"_s, std::nullopt), false, false, "", ""},
        CueCase{"silent",
                AudioCue{TrigAudioType::silent, u"pattern"_s, u"matched"_s, u"bell"_s, u"say"_s,
                         u"kal"_s},
                false, false, "", ""}));

TEST_F(SpeakerManTest, OffersTheEnglishVoicesByTheLastPieceOfTheirIdentifier)
{
    // Only en-US and en-GB are offered here, so de-DE and the bare "en" are not. Each voice is
    // named by the part after its last dot, and "alan", which has no dot, is offered whole.
    m_engine.m_voices = {{u"org.flite.kal"_s, u"en-US"_s},
                         {u"espeak.anna"_s, u"de-DE"_s},
                         {u"alan"_s, u"en-GB"_s},
                         {u"x.english"_s, u"en"_s},
                         {u"x.y.rms"_s, u"en-US"_s}};

    EXPECT_EQ(speaker().voices(), (QStringList{u"kal"_s, u"alan"_s, u"rms"_s}));
}

TEST_F(SpeakerManTest, WithoutEnglishVoicesOffersNoneAndSaysNothing)
{
    m_engine.m_voices = {{u"espeak.kal"_s, u"de-DE"_s}};

    EXPECT_TRUE(speaker().voices().isEmpty());
    // With no English voice, speaking under a name that a German voice ends with still says
    // nothing.
    speaker().speak(u"hello"_s, u"kal"_s);
    EXPECT_TRUE(m_engine.m_said.isEmpty());
}

TEST_F(SpeakerManTest, SpeaksWithTheFirstEnglishVoiceWhoseIdentifierEndsWithTheName)
{
    // a.kal is skipped as German, so b.kal, the first English voice ending in "kal", is used over
    // c.kal.
    m_engine.m_voices = {
        {u"a.kal"_s, u"de-DE"_s}, {u"b.kal"_s, u"en-US"_s}, {u"c.kal"_s, u"en-GB"_s}};
    speaker().speak(u"hello"_s, u"kal"_s);

    ASSERT_EQ(m_engine.m_said.size(), 1);
    EXPECT_EQ(m_engine.m_said.front().voiceIdentifier, u"b.kal"_s);
}

struct RateCase {
    SpeechRateRange range;
    int continuousSpeechRate;
    double rate;
};

class SpeakerManRate : public SpeakerManTest, public testing::WithParamInterface<RateCase> {};

TEST_P(SpeakerManRate, ScalesTheEngineNormalRateWithinItsLimits)
{
    m_engine.m_range = GetParam().range;
    m_rate = GetParam().continuousSpeechRate;
    speaker().speak(u"hello"_s, u"kal"_s);

    ASSERT_EQ(m_engine.m_said.size(), 1);
    EXPECT_DOUBLE_EQ(m_engine.m_said.front().rate, GetParam().rate);
}

constexpr SpeechRateRange zeroToOne{0.0, 0.5, 1.0};
constexpr SpeechRateRange halfToDouble{0.5, 1.0, 2.0};

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeakerManRate,
    testing::Values(RateCase{zeroToOne, 15, 0.5}, RateCase{zeroToOne, 10, 0.25},
                    RateCase{zeroToOne, 5, 0.0}, RateCase{zeroToOne, 0, 0.0},
                    RateCase{zeroToOne, 25, 1.0}, RateCase{zeroToOne, 40, 1.0},
                    RateCase{halfToDouble, 15, 1.0}, RateCase{halfToDouble, 20, 1.5},
                    RateCase{halfToDouble, 5, 0.5}, RateCase{halfToDouble, 35, 2.0}));

TEST_F(SpeakerManTest, ReadsTheRateAtEverySpeak)
{
    speaker().speak(u"one"_s, u"kal"_s);
    // The second text is still queued when the rate changes, and it gets 1.0, so the rate is not
    // fixed when SpeakerMan is built.
    m_rate = 25;
    speaker().speak(u"two"_s, u"kal"_s);
    m_engine.finishUtterance();

    ASSERT_EQ(m_engine.m_said.size(), 2);
    EXPECT_DOUBLE_EQ(m_engine.m_said[0].rate, 0.5);
    EXPECT_DOUBLE_EQ(m_engine.m_said[1].rate, 1.0);
}

TEST_F(SpeakerManTest, TextsQueueUpAndAreSaidOneAfterAnother)
{
    speaker().speak(u"one"_s, u"kal"_s);
    speaker().speak(u"two"_s, u"kal"_s);
    speaker().speak(u"three"_s, u"kal"_s);
    // Only the first text goes to the engine. The others wait for it to finish.
    EXPECT_EQ(m_engine.saidTexts(), QStringList{u"one"_s});

    m_engine.finishUtterance();
    // Each finish hands over exactly one more queued text.
    EXPECT_EQ(m_engine.saidTexts(), (QStringList{u"one"_s, u"two"_s}));
    m_engine.finishUtterance();
    m_engine.finishUtterance();
    // The queue is empty after the third finish, so "four" is handed over at once.
    speaker().speak(u"four"_s, u"kal"_s);

    EXPECT_EQ(m_engine.saidTexts(), (QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s}));
}

TEST_F(SpeakerManTest, StopDropsEverythingQueuedAndTheNextTextIsSaidAtOnce)
{
    speaker().speak(u"one"_s, u"kal"_s);
    speaker().speak(u"two"_s, u"kal"_s);
    // stop is passed to the engine once and "two" is dropped from the queue.
    speaker().stop();
    EXPECT_EQ(m_engine.m_stops, 1);

    speaker().speak(u"after"_s, u"kal"_s);
    // With nothing queued after "after", this finish adds nothing.
    m_engine.finishUtterance();

    EXPECT_EQ(m_engine.saidTexts(), (QStringList{u"one"_s, u"after"_s}));
}

TEST_F(SpeakerManTest, BlankTextsAreNotQueued)
{
    // Text that is only a line break, or empty, is never queued, so "word" goes to the engine at
    // once.
    speaker().speak(u"\r\n"_s, u"kal"_s);
    speaker().speak(u""_s, u"kal"_s);
    speaker().speak(u"word"_s, u"kal"_s);

    EXPECT_EQ(m_engine.saidTexts(), QStringList{u"word"_s});
}

TEST_F(SpeakerManTest, OffersTheSoundNamesOfItsLibrary)
{
    // Click comes first, ahead of bell, which is found in the fixture folder.
    EXPECT_EQ(speaker().soundNames(), (QStringList{u"Click"_s, u"bell"_s}));
}

TEST(SoundLibrary, SoundNamesBeginWithClickWhenNoFolderExists)
{
    // Click is listed even with no bundled path and no folders, but fileOf gives no file for it.
    SoundLibrary library(QString(), {u"/no/such/folder"_s, u"/no/other/folder"_s});

    EXPECT_EQ(library.soundNames(), QStringList{u"Click"_s});
    EXPECT_EQ(library.fileOf(u"Click"_s), std::nullopt);
}

TEST(SoundLibrary, ListsTheSoundFilesOfEachFolderInTurnSubfoldersIncluded)
{
    QTemporaryDir user;
    QTemporaryDir system;
    QDir(user.path()).mkpath(u"theme/stereo"_s);
    QDir(system.path()).mkpath(u"b-theme"_s);
    // .oga, .wav, .ogg and .flac count as sounds, while index.theme and readme.txt do not.
    for (const QString& file :
         {u"theme/stereo/message.new.oga"_s, u"theme/index.theme"_s, u"alarm.wav"_s, u"zoom.ogg"_s})
        writeTestFile(user.filePath(file), "");
    for (const QString& file : {u"b-theme/bell.oga"_s, u"alarm.flac"_s, u"readme.txt"_s})
        writeTestFile(system.filePath(file), "");
    SoundLibrary library(u"/bundled/Click.wav"_s, {user.path(), system.path()});

    // Folders are listed in the order given. A name loses only its last extension (message.new),
    // and the same name from two folders appears twice.
    EXPECT_EQ(library.soundNames(), (QStringList{u"Click"_s, u"alarm"_s, u"message.new"_s,
                                                 u"zoom"_s, u"alarm"_s, u"bell"_s}));
    // For a repeated name, fileOf gives the file from the first folder.
    EXPECT_EQ(library.fileOf(u"alarm"_s), user.filePath(u"alarm.wav"_s));
    EXPECT_EQ(library.fileOf(u"bell"_s), system.filePath(u"b-theme/bell.oga"_s));
    EXPECT_EQ(library.fileOf(u"Click"_s), u"/bundled/Click.wav"_s);
    EXPECT_EQ(library.fileOf(u"index"_s), std::nullopt);
}

TEST(SoundLibrary, StandardFoldersAreTheUserThenTheLocalThenTheSystemSounds)
{
    EXPECT_EQ(SoundLibrary::standardFolders(),
              (QStringList{QDir::homePath() + u"/.local/share/sounds"_s,
                           u"/usr/local/share/sounds"_s, u"/usr/share/sounds"_s}));
}

} // namespace
