/*
 * Shows the selected trigger's matching reach, substitution flag, substitution text and word
 * ending, and passes each change the player makes to a TriggerMatchingController. The
 * SelectedTriggerSubscription follows the store only between show and hide and hands every
 * selected record, or none, to showTrigger, which builds a new controller and refills every
 * control. Radios set from the record are signal-blocked and the check box reacts only to clicks,
 * so refilling sends nothing.
 */
#include "views/eventsWindow/TriggerMatchingViewController.h"

#include "ui_TriggerMatchingViewController.h"

#include <QButtonGroup>
#include <QSignalBlocker>

TriggerMatchingViewController::TriggerMatchingViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TriggerMatchingViewController>())
    , m_matchings(new QButtonGroup(this))
    , m_subscription([this](const std::shared_ptr<Trigger>& trigger) { showTrigger(trigger); })
{
    m_ui->setupUi(this);
    // Each button's id is its enum value, so ids and matchings convert both ways by cast.
    m_matchings->addButton(m_ui->matchExactlyRadio, static_cast<int>(TrigMatching::exact));
    m_matchings->addButton(m_ui->matchWholeLineRadio, static_cast<int>(TrigMatching::wholeLine));
    m_matchings->addButton(m_ui->matchWholeWordRadio, static_cast<int>(TrigMatching::wholeWord));
    connect(m_matchings, &QButtonGroup::idToggled, this,
            &TriggerMatchingViewController::matchingRadioButtonChanged);
    // clicked comes only from the player, so setChecked in showTrigger sends nothing.
    connect(m_ui->useSubstitution, &QCheckBox::clicked, this,
            [this](bool checked) { m_controller.setUseSubstitution(checked); });
    showTrigger(nullptr);
}

TriggerMatchingViewController::~TriggerMatchingViewController() = default;

void TriggerMatchingViewController::setStore(ReactionsStore* store)
{
    m_subscription.setStore(store);
}

void TriggerMatchingViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_subscription.start();
}

void TriggerMatchingViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_subscription.stop();
}

void TriggerMatchingViewController::showTrigger(const std::shared_ptr<Trigger>& trigger)
{
    // A fresh controller for each delivery; a null trigger or store gives one that cannot edit.
    m_controller = TriggerMatchingController(trigger, m_subscription.store());
    // Without a store every control is disabled, whatever the record holds.
    const bool editable = m_controller.storeIsPresent();
    showMatching();
    for (QAbstractButton* radio : m_matchings->buttons())
        radio->setEnabled(editable);
    m_ui->useSubstitution->setChecked(m_controller.useSubstitution());
    m_ui->useSubstitution->setEnabled(editable);
    if (editable) {
        // Copied so both text callbacks keep the binding they were shown with, even after
        // m_controller is replaced.
        const TriggerMatchingController controller = m_controller;
        m_ui->substitution->showValue(
            trigger.get(), controller.substitution(),
            [controller](const QString& text) { controller.setSubstitution(text); });
        m_ui->wordEnding->showValue(
            trigger.get(), controller.wordEnding(),
            [controller](const QString& text) { controller.setWordEnding(text); });
    } else {
        m_ui->substitution->clearValue();
        m_ui->wordEnding->clearValue();
    }
    m_ui->substitution->setEnabled(editable);
    // The word ending is editable only when the trigger uses one, and the label greys with it.
    const bool wordEndingEnabled = editable && m_controller.useWordEnding();
    m_ui->wordEnding->setEnabled(wordEndingEnabled);
    m_ui->wordEndingLabel->setEnabled(wordEndingEnabled);
}

// Set from the record, not by the player: nothing is sent.
void TriggerMatchingViewController::showMatching()
{
    const QSignalBlocker blockGroup(m_matchings);
    for (QAbstractButton* radio : m_matchings->buttons()) {
        const QSignalBlocker blockRadio(radio);
        radio->setChecked(m_matchings->id(radio) == static_cast<int>(m_controller.matching()));
    }
}

void TriggerMatchingViewController::matchingRadioButtonChanged(int matching, bool checked)
{
    // Choosing B while A is on brings (A, false) then (B, true); only B is sent.
    if (checked)
        m_controller.chooseMatching(static_cast<TrigMatching>(matching));
}
