#pragma once

#include "reactions/speech/SpeechEngine.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTextToSpeech>
#include <QVoice>

#include <functional>
#include <optional>

// The speech engine on Qt's text to speech. Flite is preferred: it needs no speech daemon and
// is the engine Debian installs with the desktop. Rates are speed factors (1 is the engine's
// normal speed), which Qt's rate scale of -1 to 1 takes through `qtRateOf`.
class QtSpeechEngine : public QObject, public SpeechEngine {
    Q_OBJECT

public:
    static constexpr QStringView preferredEngine = u"flite";

    explicit QtSpeechEngine(QObject* parent = nullptr);
    ~QtSpeechEngine() override;

    // The engine to ask Qt for among those it offers; empty for Qt's default.
    static QString engineToUse(const QStringList& availableEngines);
    // One octave of speed each way fills Qt's scale: half speed is -1, double speed is 1.
    static double qtRateOf(double speedFactor);
    // The full tag, territory included: Qt's own BCP 47 name leaves out a territory that is the
    // language's default ("en" for English in the United States), and voices are told apart by
    // the "en-" prefix.
    static QString languageTagOf(const QLocale& locale);

    QList<SpeechVoice> voices() const override;
    SpeechRateRange rateRange() const override;
    void say(const Utterance& utterance) override;
    void stop() override;
    void setFinishedHandler(std::function<void()> handler) override;

private:
    enum class Awaiting { nothing, start, end };

    void replaceSynthesizer();
    void retireSynthesizer();
    void readVoices();
    std::optional<QVoice> voiceNamed(const QString& identifier) const;
    void stateChanged(QTextToSpeech::State state);
    void reportFinishedLater();

    QString m_engineName;
    // A child of this object; a stopped one is replaced so that nothing it still reports is
    // taken for the next utterance.
    QPointer<QTextToSpeech> m_synthesizer;
    QList<QVoice> m_voices;
    std::function<void()> m_finished;
    Awaiting m_awaiting = Awaiting::nothing;
    // Counts the stops, so a report queued before one is dropped after it.
    quint64 m_stops = 0;
};
