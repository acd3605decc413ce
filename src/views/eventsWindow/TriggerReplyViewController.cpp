/*
 * Shows the selected trigger's reply text and echo flag and passes the player's changes to a
 * TriggerReplyController. The SelectedTriggerSubscription follows the store only between show and
 * hide; each delivered record, or none, rebuilds the controller and refills both controls.
 */
#include "views/eventsWindow/TriggerReplyViewController.h"

#include "ui_TriggerReplyViewController.h"

TriggerReplyViewController::TriggerReplyViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TriggerReplyViewController>())
    , m_subscription([this](const std::shared_ptr<Trigger>& trigger) { showTrigger(trigger); })
{
    m_ui->setupUi(this);
    // clicked comes only from the player, so setChecked in showTrigger sends nothing.
    connect(m_ui->echoOutput, &QCheckBox::clicked, this,
            [this](bool checked) { m_controller.setEchoOutput(checked); });
    showTrigger(nullptr);
}

TriggerReplyViewController::~TriggerReplyViewController() = default;

void TriggerReplyViewController::setStore(ReactionsStore* store)
{
    m_subscription.setStore(store);
}

void TriggerReplyViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_subscription.start();
}

void TriggerReplyViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_subscription.stop();
}

void TriggerReplyViewController::showTrigger(const std::shared_ptr<Trigger>& trigger)
{
    // A null trigger or store gives a controller that cannot edit, and both controls are disabled.
    m_controller = TriggerReplyController(trigger, m_subscription.store());
    const bool editable = m_controller.storeIsPresent();
    m_ui->echoOutput->setChecked(m_controller.echoOutput());
    m_ui->echoOutput->setEnabled(editable);
    // The callback holds its own copy of this controller, so it keeps its binding after
    // m_controller is replaced.
    if (editable)
        m_ui->replyText->showValue(
            trigger.get(), m_controller.replyText(),
            [controller = m_controller](const QString& text) { controller.setReplyText(text); });
    else
        m_ui->replyText->clearValue();
    m_ui->replyText->setEnabled(editable);
}
