#include "platform/QtSpeechEngine.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

QtSpeechEngine::QtSpeechEngine(QObject* parent)
    : QObject(parent)
    , m_engineName(engineToUse(QTextToSpeech::availableEngines()))
{
    replaceSynthesizer();
    readVoices();
}

QtSpeechEngine::~QtSpeechEngine() = default;

QString QtSpeechEngine::engineToUse(const QStringList& availableEngines)
{
    if (availableEngines.contains(preferredEngine))
        return preferredEngine.toString();
    return {};
}

double QtSpeechEngine::qtRateOf(double speedFactor)
{
    // Not a positive number (NaN included) has no logarithm; it can only mean "slowest".
    if (!(speedFactor > 0.0))
        return -1.0;
    return std::clamp(std::log2(speedFactor), -1.0, 1.0);
}

QString QtSpeechEngine::languageTagOf(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return u"und"_s;
    QString tag = QLocale::languageToCode(locale.language());
    const QLocale usual(locale.language(), QLocale::AnyScript, locale.territory());
    if (locale.script() != QLocale::AnyScript && locale.script() != usual.script())
        tag += u'-' + QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        tag += u'-' + QLocale::territoryToCode(locale.territory());
    return tag;
}

// A voice's identifier is its name, which is what the editors show and world files keep.
QList<SpeechVoice> QtSpeechEngine::voices() const
{
    QList<SpeechVoice> listed;
    for (const QVoice& voice : m_voices)
        listed.append({voice.name(), languageTagOf(voice.locale())});
    return listed;
}

// Speed factors, so that SpeakerMan's proportional formula holds; the extremes are where
// `qtRateOf` reaches the ends of Qt's scale.
SpeechRateRange QtSpeechEngine::rateRange() const
{
    return {0.5, 1.0, 2.0};
}

void QtSpeechEngine::say(const Utterance& utterance)
{
    if (const std::optional<QVoice> voice = voiceNamed(utterance.voiceIdentifier)) {
        // Qt looks a voice up among those of the current locale.
        if (m_synthesizer->locale() != voice->locale())
            m_synthesizer->setLocale(voice->locale());
        m_synthesizer->setVoice(*voice);
    }
    m_synthesizer->setRate(qtRateOf(utterance.rate));
    m_awaiting = Awaiting::start;
    m_synthesizer->say(utterance.text);
    // A synthesizer already in error says nothing and, staying there, reports no change.
    if (m_awaiting == Awaiting::start && m_synthesizer->state() == QTextToSpeech::Error) {
        m_awaiting = Awaiting::nothing;
        reportFinishedLater();
    }
}

void QtSpeechEngine::stop()
{
    ++m_stops;
    const bool busy =
        m_awaiting != Awaiting::nothing || m_synthesizer->state() == QTextToSpeech::Speaking;
    m_awaiting = Awaiting::nothing;
    if (!busy)
        return;
    retireSynthesizer();
    replaceSynthesizer();
}

void QtSpeechEngine::setFinishedHandler(std::function<void()> handler)
{
    m_finished = std::move(handler);
}

void QtSpeechEngine::replaceSynthesizer()
{
    m_synthesizer =
        m_engineName.isEmpty() ? new QTextToSpeech(this) : new QTextToSpeech(m_engineName, this);
    connect(m_synthesizer, &QTextToSpeech::stateChanged, this, &QtSpeechEngine::stateChanged);
}

// The old synthesizer finishes its word unheard by us, then goes; at the latest it goes with
// this object.
void QtSpeechEngine::retireSynthesizer()
{
    QTextToSpeech* retired = m_synthesizer;
    disconnect(retired, nullptr, this, nullptr);
    if (retired->state() != QTextToSpeech::Speaking) {
        retired->deleteLater();
        return;
    }
    connect(retired, &QTextToSpeech::stateChanged, retired, [retired](QTextToSpeech::State state) {
        if (state != QTextToSpeech::Speaking)
            retired->deleteLater();
    });
    retired->stop(QTextToSpeech::BoundaryHint::Word);
}

// Qt lists the voices of the current locale only, so each locale is visited in turn; the
// synthesizer is left with the locale it had.
void QtSpeechEngine::readVoices()
{
    const QLocale original = m_synthesizer->locale();
    for (const QLocale& locale : m_synthesizer->availableLocales()) {
        if (m_synthesizer->locale() != locale)
            m_synthesizer->setLocale(locale);
        m_voices.append(m_synthesizer->availableVoices());
    }
    if (m_synthesizer->locale() != original)
        m_synthesizer->setLocale(original);
}

std::optional<QVoice> QtSpeechEngine::voiceNamed(const QString& identifier) const
{
    const auto found = std::find_if(m_voices.cbegin(), m_voices.cend(), [&](const QVoice& voice) {
        return voice.name() == identifier;
    });
    if (found == m_voices.cend())
        return std::nullopt;
    return *found;
}

// Ready is also the state before speaking starts, so only a Ready after Speaking ends an
// utterance. An engine that cannot speak goes to Error instead, which ends it as well: the
// speaker waits for every utterance it gave.
void QtSpeechEngine::stateChanged(QTextToSpeech::State state)
{
    if (m_awaiting == Awaiting::nothing)
        return;
    if (state == QTextToSpeech::Speaking) {
        m_awaiting = Awaiting::end;
        return;
    }
    if (state == QTextToSpeech::Error ||
        (state == QTextToSpeech::Ready && m_awaiting == Awaiting::end)) {
        m_awaiting = Awaiting::nothing;
        reportFinishedLater();
    }
}

// An engine may change state inside `say`; the speaker is told only after `say` has returned.
void QtSpeechEngine::reportFinishedLater()
{
    QMetaObject::invokeMethod(
        this,
        [this, stops = m_stops] {
            if (stops == m_stops && m_finished)
                m_finished();
        },
        Qt::QueuedConnection);
}
