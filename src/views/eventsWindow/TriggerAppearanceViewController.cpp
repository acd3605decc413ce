/*
 * Shows the selected trigger's appearance choice, style faces and colours, and passes each change
 * the player makes to a TriggerAppearanceController. The SelectedTriggerSubscription follows the
 * store only between show and hide and hands every selected record, or none, to showTrigger, which
 * builds a new controller and refills every control. Radios set from the record are
 * signal-blocked, and the face boxes react only to clicks, so refilling sends nothing; only the
 * player's own changes become actions.
 */
#include "views/eventsWindow/TriggerAppearanceViewController.h"

#include "ui_TriggerAppearanceViewController.h"

#include <QButtonGroup>
#include <QSignalBlocker>

// Members are built in declaration order, so the subscription, last, is made after the controller
// its callback replaces.
TriggerAppearanceViewController::TriggerAppearanceViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TriggerAppearanceViewController>())
    , m_appearances(new QButtonGroup(this))
    , m_subscription([this](const std::shared_ptr<Trigger>& trigger) { showTrigger(trigger); })
{
    m_ui->setupUi(this);
    // Each button's id is its enum value, so ids and appearances convert both ways by cast.
    m_appearances->addButton(m_ui->gagRadio, static_cast<int>(TrigAppearance::gag));
    m_appearances->addButton(m_ui->dontAlterRadio, static_cast<int>(TrigAppearance::dontUseStyle));
    m_appearances->addButton(m_ui->changeRadio, static_cast<int>(TrigAppearance::changeAppearance));
    // idToggled fires for the radio turned off as well as the one turned on; the handler keeps
    // only the latter.
    connect(m_appearances, &QButtonGroup::idToggled, this,
            &TriggerAppearanceViewController::appearanceRadioButtonChanged);
    m_faceBoxes = {m_ui->bold,    m_ui->italic,    m_ui->underline, m_ui->blink,
                   m_ui->inverse, m_ui->foreColor, m_ui->backColor};
    // clicked comes only from the player, not from setChecked, so showTrigger can set the boxes
    // without sending a flip.
    for (QCheckBox* faceBox : m_faceBoxes)
        connect(faceBox, &QCheckBox::clicked, this,
                [this, faceBox] { m_controller.flipFaceKey(faceBox->objectName()); });
    connect(m_ui->foreColorWell, &ColorWell::colorChosen, this,
            &TriggerAppearanceViewController::foreColorChanged);
    connect(m_ui->backColorWell, &ColorWell::colorChosen, this,
            &TriggerAppearanceViewController::backColorChanged);
    // A null trigger gives a controller with nothing to show, leaving the page blank and disabled.
    showTrigger(nullptr);
}

TriggerAppearanceViewController::~TriggerAppearanceViewController() = default;

void TriggerAppearanceViewController::setStore(ReactionsStore* store)
{
    m_subscription.setStore(store);
}

void TriggerAppearanceViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_subscription.start();
}

void TriggerAppearanceViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_subscription.stop();
}

void TriggerAppearanceViewController::showTrigger(const std::shared_ptr<Trigger>& trigger)
{
    // A fresh controller for each delivery, bound to the current store; either may be null.
    m_controller = TriggerAppearanceController(trigger, m_subscription.store());
    showAppearance();
    // Radios follow whether an appearance applies at all; faces and each colour well have their
    // own enable rules.
    for (QAbstractButton* radio : m_appearances->buttons())
        radio->setEnabled(m_controller.appearanceIsApplicable());
    for (QCheckBox* faceBox : m_faceBoxes) {
        faceBox->setChecked(m_controller.faceKeyIsOn(faceBox->objectName()));
        faceBox->setEnabled(m_controller.styleEnabled());
    }
    m_ui->foreColorWell->setColor(ColorWell::toQColor(m_controller.foreColorColor()));
    m_ui->foreColorWell->setEnabled(m_controller.foreColorWellEnabled());
    m_ui->backColorWell->setColor(ColorWell::toQColor(m_controller.backColorColor()));
    m_ui->backColorWell->setEnabled(m_controller.backColorWellEnabled());
}

// Set from the record, not by the player: nothing is sent.
void TriggerAppearanceViewController::showAppearance()
{
    // Both the group and each radio are blocked, silencing idToggled and any signal of the radio
    // itself.
    const QSignalBlocker blockGroup(m_appearances);
    for (QAbstractButton* radio : m_appearances->buttons()) {
        const QSignalBlocker blockRadio(radio);
        radio->setChecked(m_appearances->id(radio) == static_cast<int>(m_controller.appearance()));
    }
}

void TriggerAppearanceViewController::appearanceRadioButtonChanged(int appearance, bool checked)
{
    // Choosing B while A is on brings (A, false) then (B, true); only B is sent.
    if (checked)
        m_controller.chooseAppearance(static_cast<TrigAppearance>(appearance));
}

void TriggerAppearanceViewController::foreColorChanged(const QColor& color)
{
    // The well's QColor is converted back to the record's colour type before it is sent.
    m_controller.setForeColor(ColorWell::fromQColor(color));
}

void TriggerAppearanceViewController::backColorChanged(const QColor& color)
{
    m_controller.setBackColor(ColorWell::fromQColor(color));
}
