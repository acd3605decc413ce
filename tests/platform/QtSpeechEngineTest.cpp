/*
 * Tests QtSpeechEngine's pure helpers through parameter tables: qtRateOf maps a speed factor onto
 * Qt's rate scale, languageTagOf turns a QLocale into a language tag, and engineToUse picks a text
 * to speech engine by name. Smoke tests then build the real engine and SpeakerMan and only list
 * voices or stop, never speaking; their SetUp skips them when the preferred engine is not among
 * Qt's available engines.
 */
#include "platform/QtSpeechEngine.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "reactions/speech/SoundLibrary.h"
#include "reactions/speech/SoundPlayer.h"
#include "reactions/speech/SpeakerMan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct RateCase {
    double speedFactor;
    double qtRate;
};

// Prints both numbers so a failing case names its input and expected rate.
std::ostream& operator<<(std::ostream& out, const RateCase& rateCase)
{
    return out << rateCase.speedFactor << " -> " << rateCase.qtRate;
}

class QtRateOfTest : public testing::TestWithParam<RateCase> {};

TEST_P(QtRateOfTest, MapsASpeedFactorOntoQtsScale)
{
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtRateOf(GetParam().speedFactor), GetParam().qtRate);
}

// The cases fit the base-2 logarithm of the factor held to -1..1: doubling adds 1, so the square
// root of 2 gives 0.5 and 4 is held at 1, while 0, negative factors and NaN all give -1.
INSTANTIATE_TEST_SUITE_P(Rates, QtRateOfTest,
                         testing::Values(RateCase{1.0, 0.0}, RateCase{2.0, 1.0},
                                         RateCase{0.5, -1.0}, RateCase{std::sqrt(2.0), 0.5},
                                         RateCase{1.0 / std::sqrt(2.0), -0.5}, RateCase{4.0, 1.0},
                                         RateCase{0.25, -1.0}, RateCase{0.0, -1.0},
                                         RateCase{-1.0, -1.0},
                                         RateCase{std::numeric_limits<double>::infinity(), 1.0},
                                         RateCase{std::numeric_limits<double>::quiet_NaN(), -1.0}));

// The speaker's own formula, through the engine's range, must land where the preference means:
// 15 is the normal speed, 5 and below the slowest, 25 and above the fastest.
TEST(QtSpeechEngineRateTest, RangeEndsAreTheEndsOfQtsScale)
{
    // A range of 0.5, 1 and 2 maps onto -1, 0 and 1, the two ends and the middle of Qt's scale.
    const SpeechRateRange range{0.5, 1.0, 2.0};
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtRateOf(range.minimum), -1.0);
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtRateOf(range.normal), 0.0);
    EXPECT_DOUBLE_EQ(QtSpeechEngine::qtRateOf(range.maximum), 1.0);
}

struct TagCase {
    QString locale;
    QString tag;
};

std::ostream& operator<<(std::ostream& out, const TagCase& tagCase)
{
    return out << tagCase.locale.toStdString() << " -> " << tagCase.tag.toStdString();
}

class LanguageTagOfTest : public testing::TestWithParam<TagCase> {};

TEST_P(LanguageTagOfTest, KeepsTheTerritory)
{
    EXPECT_EQ(QtSpeechEngine::languageTagOf(QLocale(GetParam().locale)), GetParam().tag);
}

// Territory and a Latin script are kept; bare "en" gets "US", the Cyrillic and Traditional Han
// scripts are dropped, and the "C" locale gives "und".
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageTagOfTest,
    testing::Values(TagCase{u"en_US"_s, u"en-US"_s}, TagCase{u"en_GB"_s, u"en-GB"_s},
                    TagCase{u"en"_s, u"en-US"_s}, TagCase{u"pt_BR"_s, u"pt-BR"_s},
                    TagCase{u"de_DE"_s, u"de-DE"_s}, TagCase{u"sr_Latn_RS"_s, u"sr-Latn-RS"_s},
                    TagCase{u"sr_Cyrl_RS"_s, u"sr-RS"_s}, TagCase{u"zh_Hant_TW"_s, u"zh-TW"_s},
                    TagCase{u"C"_s, u"und"_s}));

struct EngineCase {
    QStringList available;
    QString chosen;
};

class EngineToUseTest : public testing::TestWithParam<EngineCase> {};

TEST_P(EngineToUseTest, PrefersFliteElseQtsDefault)
{
    EXPECT_EQ(QtSpeechEngine::engineToUse(GetParam().available), GetParam().chosen);
}

// Flite is chosen wherever it stands in the list; otherwise the empty string leaves Qt's default,
// and only the exact name counts, so "flite2" is not taken.
INSTANTIATE_TEST_SUITE_P(Engines, EngineToUseTest,
                         testing::Values(EngineCase{{u"flite"_s}, u"flite"_s},
                                         EngineCase{{u"speechd"_s, u"flite"_s}, u"flite"_s},
                                         EngineCase{{u"speechd"_s}, QString()},
                                         EngineCase{{}, QString()},
                                         EngineCase{{u"flite2"_s}, QString()}));

// Gives SpeakerMan a sound player that ignores every file, so the smoke tests make no sound.
class SilentSoundPlayer : public SoundPlayer {
public:
    void play(const QString&) override {}
};

// Makes the real engine, which never speaks here: there may be no audio device.
class QtSpeechEngineSmokeTest : public testing::Test {
protected:
    void SetUp() override
    {
        qtTestApplication();
        // Skips rather than fails when the plugin is missing, so machines without it still pass.
        if (!QTextToSpeech::availableEngines().contains(QtSpeechEngine::preferredEngine))
            GTEST_SKIP() << "the flite text to speech plugin is not installed";
    }
};

TEST_F(QtSpeechEngineSmokeTest, ListsFlitesVoicesAsEnglish)
{
    QtSpeechEngine engine;
    const QList<SpeechVoice> voices = engine.voices();
    ASSERT_FALSE(voices.isEmpty());
    for (const SpeechVoice& voice : voices) {
        EXPECT_FALSE(voice.identifier.isEmpty());
        EXPECT_EQ(voice.language, u"en-US"_s) << voice.identifier.toStdString();
    }
}

TEST_F(QtSpeechEngineSmokeTest, SpeakerManOffersEveryFliteVoice)
{
    QtSpeechEngine engine;
    SilentSoundPlayer player;
    // The sound library is empty and the rate callback returns 15, the normal speed.
    SpeakerMan speaker(engine, player, SoundLibrary(QString(), {}), [] { return 15; });
    QStringList identifiers;
    for (const SpeechVoice& voice : engine.voices())
        identifiers.append(voice.identifier);
    // The speaker lists the engine's identifiers in the engine's own order.
    EXPECT_EQ(speaker.voices(), identifiers);
}

TEST_F(QtSpeechEngineSmokeTest, StopWithNothingSpokenLeavesTheVoicesListed)
{
    QtSpeechEngine engine;
    const QList<SpeechVoice> before = engine.voices();
    // Stopping with nothing queued must leave the engine usable and its voices unchanged.
    engine.stop();
    EXPECT_EQ(engine.voices(), before);
}

} // namespace
