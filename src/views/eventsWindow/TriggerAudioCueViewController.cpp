/*
 * Shows the selected trigger's audio cue: its type, the sound and voice chosen from pop-ups, the
 * text to say, and a button that plays the cue at once. The SelectedTriggerSubscription follows
 * the store only between show and hide and hands each selected record, or none, to showTrigger,
 * which builds a new TriggerAudioCueController and refills every control. Sound names are fixed
 * when the pane is made; voice names are asked for again at each delivery. Refilling is
 * signal-blocked or goes through signals the player alone raises, so only the player's changes
 * become actions.
 */
#include "views/eventsWindow/TriggerAudioCueViewController.h"

#include "reactions/speech/AudioCuePlayer.h"
#include "ui_TriggerAudioCueViewController.h"

#include <QButtonGroup>
#include <QSignalBlocker>

#include <utility>

namespace {

// The cue as a match would hand it over; with nothing matched, a spoken match says the pattern.
AudioCue tryOutCueOf(const Trigger& trigger)
{
    // The matched text is left empty, there being no match to hand over.
    return AudioCue{trigger.audioType(), trigger.name(), QString(),
                    trigger.sound(),     trigger.say(),  trigger.voice()};
}

} // namespace

// Members are built in declaration order: m_audio is moved in before m_currentSoundNames copies
// its sound names from it.
TriggerAudioCueViewController::TriggerAudioCueViewController(EventsAudio audio, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TriggerAudioCueViewController>())
    , m_audio(std::move(audio))
    , m_currentSoundNames(m_audio.soundNames)
    , m_audioTypes(new QButtonGroup(this))
    , m_subscription([this](const std::shared_ptr<Trigger>& trigger) { showTrigger(trigger); })
{
    m_ui->setupUi(this);
    m_audioTypes->addButton(m_ui->silentRadio, static_cast<int>(TrigAudioType::silent));
    m_audioTypes->addButton(m_ui->soundRadio, static_cast<int>(TrigAudioType::sound));
    m_audioTypes->addButton(m_ui->speakEventRadio, static_cast<int>(TrigAudioType::speakEvent));
    m_audioTypes->addButton(m_ui->sayTextRadio, static_cast<int>(TrigAudioType::sayText));
    // Filled once here; showNames later leaves an equal list untouched.
    m_ui->soundIndex->addItems(m_currentSoundNames);
    connect(m_audioTypes, &QButtonGroup::idToggled, this,
            &TriggerAudioCueViewController::audioCueRadioButtonChanged);
    // activated comes only from the player; choosing the index already set sends nothing.
    connect(m_ui->soundIndex, &QComboBox::activated, this, [this](int index) {
        if (index != m_controller.soundIndex())
            m_controller.setSoundIndex(index);
    });
    connect(m_ui->voiceIndex, &QComboBox::activated, this, [this](int index) {
        if (index != m_controller.voiceIndex())
            m_controller.setVoiceIndex(index);
    });
    connect(m_ui->speakerButton, &QPushButton::clicked, this,
            &TriggerAudioCueViewController::speakerButtonAction);
    // A null trigger gives a blank, disabled page until the store delivers.
    showTrigger(nullptr);
}

TriggerAudioCueViewController::~TriggerAudioCueViewController() = default;

void TriggerAudioCueViewController::setStore(ReactionsStore* store)
{
    m_subscription.setStore(store);
}

void TriggerAudioCueViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_subscription.start();
}

void TriggerAudioCueViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_subscription.stop();
}

void TriggerAudioCueViewController::showTrigger(const std::shared_ptr<Trigger>& trigger)
{
    // Without a voices source the voice pop-up stays empty.
    const QStringList voiceNames = m_audio.voices ? m_audio.voices() : QStringList();
    m_controller =
        TriggerAudioCueController(trigger, m_subscription.store(), m_currentSoundNames, voiceNames);
    showAudioType();
    for (QAbstractButton* radio : m_audioTypes->buttons())
        radio->setEnabled(m_controller.radioIsEnabled());
    // The sound list never changes, so this only moves the current item.
    showNames(*m_ui->soundIndex, m_currentSoundNames, m_controller.soundIndex());
    m_ui->soundIndex->setEnabled(m_controller.radioIsEnabled());
    m_ui->soundLabel->setEnabled(m_controller.radioIsEnabled());
    showNames(*m_ui->voiceIndex, voiceNames, m_controller.voiceIndex());
    m_ui->voiceIndex->setEnabled(m_controller.voicePopUpIsEnabled());
    m_ui->voiceLabel->setEnabled(m_controller.voicePopUpIsEnabled());
    // The say-text editor needs a store to send to; the callback holds its own copy of this
    // controller.
    if (m_controller.storeIsPresent())
        m_ui->sayText->showValue(
            trigger.get(), m_controller.sayText(),
            [controller = m_controller](const QString& text) { controller.setSayText(text); });
    else
        m_ui->sayText->clearValue();
    m_ui->sayText->setEnabled(m_controller.textIsEnabled());
    // Whether the cue can be tried is left to the controller.
    m_ui->speakerButton->setEnabled(m_controller.speakerIsEnabled());
}

// Set from the record, not by the player: nothing is sent.
void TriggerAudioCueViewController::showAudioType()
{
    const QSignalBlocker blockGroup(m_audioTypes);
    for (QAbstractButton* radio : m_audioTypes->buttons()) {
        const QSignalBlocker blockRadio(radio);
        radio->setChecked(m_audioTypes->id(radio) == static_cast<int>(m_controller.audioType()));
    }
}

void TriggerAudioCueViewController::showNames(QComboBox& popUp, const QStringList& names, int index)
{
    // Items are rebuilt only when their texts differ, so repeated deliveries with the same voices
    // keep the pop-up as it is.
    QStringList shown;
    for (int row = 0; row < popUp.count(); ++row)
        shown << popUp.itemText(row);
    if (shown != names) {
        popUp.clear();
        popUp.addItems(names);
    }
    // An empty list shows no current item (-1); otherwise the controller's index, e.g. 2 selects
    // the third name.
    popUp.setCurrentIndex(names.isEmpty() ? -1 : index);
}

void TriggerAudioCueViewController::audioCueRadioButtonChanged(int audioType, bool checked)
{
    if (checked)
        m_controller.chooseAudioType(static_cast<TrigAudioType>(audioType));
}

void TriggerAudioCueViewController::speakerButtonAction()
{
    // Nothing plays without a selected trigger or a player.
    if (m_controller.trigger() && m_audio.player)
        m_audio.player->playAudioCue(tryOutCueOf(*m_controller.trigger()), false, false);
}
