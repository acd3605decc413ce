/*
 * Shows and edits the speech preferences of an application preferences store. Each dispatch
 * rebuilds the presenter from the store and the current voice list. showState then copies the
 * presenter's values into the controls with their signals blocked. Player gestures go back through
 * the presenter's setters, which are skipped when the value equals the one shown. The sample
 * button speaks through the optional speaker with the presenter's voice.
 */
#include "views/preferences/SpeechPrefsViewController.h"

#include "reactions/speech/TextSpeaker.h"
#include "ui_SpeechPrefsViewController.h"

#include <QSignalBlocker>

#include <utility>

SpeechPrefsViewController::SpeechPrefsViewController(SpeechPrefsAudio audio, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::SpeechPrefsViewController>())
    , m_audio(std::move(audio))
    , m_following(*this, [this](AppPreferencesStore& store) {
        // The state is not comparable, so every dispatch arrives, undo and redo included.
        return store.subscribe([this](const AppPreferencesState&) { showState(); });
    })
{
    m_ui->setupUi(this);
    connect(m_ui->enabled, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked != m_presenter.enabled())
            m_presenter.setEnabled(checked);
    });
    // Without tracking the slider reports a drag once, when it is let go, and each key press on
    // its own: one undo step per gesture.
    m_ui->rate->setTracking(false);
    connect(m_ui->rate, &QSlider::valueChanged, this, [this](int rate) {
        // When the value equals the stored rate, no edit is sent, and showRate resets the slider
        // and the label to the stored value.
        if (rate != m_presenter.rate())
            m_presenter.setRate(rate);
        else
            showRate();
    });
    // During a drag only the label follows the slider; the store hears of the change at release.
    connect(m_ui->rate, &QSlider::sliderMoved, this,
            [this](int rate) { m_ui->rateValue->setNum(rate); });
    connect(m_ui->voiceIndex, &QComboBox::activated, this, [this](int index) {
        if (index != m_presenter.voiceIndex())
            m_presenter.setVoiceIndex(index);
    });
    connect(m_ui->speakerButton, &QPushButton::clicked, this,
            &SpeechPrefsViewController::speakerButtonAction);
    showState();
}

SpeechPrefsViewController::~SpeechPrefsViewController() = default;

void SpeechPrefsViewController::setStore(AppPreferencesStore* store)
{
    m_following.setStore(store);
    // Following, it has just been shown the state; otherwise it shows the new store's now.
    if (!m_following.isFollowing())
        showState();
}

QStringList SpeechPrefsViewController::voiceNames() const
{
    // With no voices source set, the list is empty.
    return m_audio.voices ? m_audio.voices() : QStringList();
}

void SpeechPrefsViewController::showState()
{
    m_presenter = SpeechPrefsPresenter(m_following.store(), voiceNames());
    const bool attached = m_presenter.storeIsPresent();
    {
        // setChecked emits toggled, so without the block, showing the state would come back as an
        // edit.
        const QSignalBlocker block(m_ui->enabled);
        m_ui->enabled->setChecked(m_presenter.enabled());
    }
    m_ui->enabled->setEnabled(attached);
    showRate();
    m_ui->rate->setEnabled(attached);
    m_ui->rateLabel->setEnabled(attached);
    showVoices();
    // Without continuous speech the voice pop-up and its label are disabled and the no-voice line
    // shows. The sample button needs a speaker but no store.
    const bool canSpeak = m_presenter.hasContinuousSpeech();
    m_ui->voiceIndex->setEnabled(attached && canSpeak);
    m_ui->voiceLabel->setEnabled(attached && canSpeak);
    m_ui->speakerButton->setEnabled(canSpeak && m_audio.speaker);
    m_ui->noVoiceLine->setVisible(!canSpeak);
}

void SpeechPrefsViewController::showRate()
{
    // The range is set before the value so that the stored rate is not clamped to the old range.
    // The block keeps both calls from emitting valueChanged.
    const QSignalBlocker block(m_ui->rate);
    m_ui->rate->setRange(m_presenter.rateMinimum(), m_presenter.rateMaximum());
    m_ui->rate->setValue(m_presenter.rate());
    m_ui->rateValue->setNum(m_presenter.rate());
}

// Set from the record, not by the player: nothing is sent.
void SpeechPrefsViewController::showVoices()
{
    const QStringList& names = m_presenter.voiceNames();
    QStringList shown;
    for (int row = 0; row < m_ui->voiceIndex->count(); ++row)
        shown << m_ui->voiceIndex->itemText(row);
    const QSignalBlocker block(m_ui->voiceIndex);
    // Items are rebuilt only when the names differ, for example after a voice is added or removed,
    // so an unchanged list keeps its items.
    if (shown != names) {
        m_ui->voiceIndex->clear();
        m_ui->voiceIndex->addItems(names);
    }
    m_ui->voiceIndex->setCurrentIndex(m_presenter.voiceIndex());
}

void SpeechPrefsViewController::speakerButtonAction()
{
    // Without a speaker the click does nothing; the button is disabled in that case.
    if (m_audio.speaker)
        m_audio.speaker->speak(tr(sampleSentence), m_presenter.shownVoice());
}
