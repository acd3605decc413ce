/*
 * Shows what the selected trigger would make of the line typed in the test field. It recomputes on
 * each keystroke and on each trigger the subscription delivers. setStore drops the held trigger
 * and hands the store to the subscription. showResult needs both the store and a trigger, so with
 * either missing the fields are disabled and the result is empty.
 */
#include "views/eventsWindow/TriggerTesterViewController.h"

#include "reactions/TriggerTester.h"
#include "ui_TriggerTesterViewController.h"

TriggerTesterViewController::TriggerTesterViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TriggerTesterViewController>())
    , m_subscription([this](const std::shared_ptr<Trigger>& trigger) {
        m_trigger = trigger;
        showResult();
    })
{
    m_ui->setupUi(this);
    connect(m_ui->testLine, &QLineEdit::textChanged, this,
            &TriggerTesterViewController::showResult);
    // Run once so the fields start disabled and empty before any store or trigger arrives.
    showResult();
}

TriggerTesterViewController::~TriggerTesterViewController() = default;

void TriggerTesterViewController::setStore(ReactionsStore* store)
{
    if (store == m_subscription.store())
        return;
    // Dropped before the new store is followed, so no trigger of the old store stays shown after
    // the switch.
    m_trigger.reset();
    m_subscription.setStore(store);
    showResult();
}

void TriggerTesterViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_subscription.start();
}

void TriggerTesterViewController::hideEvent(QHideEvent* event)
{
    m_subscription.stop();
    QWidget::hideEvent(event);
}

void TriggerTesterViewController::showResult()
{
    const bool testable = m_subscription.store() && m_trigger;
    m_ui->testLine->setEnabled(testable);
    m_ui->testResult->setEnabled(testable);
    QString outcome;
    // An empty test line gives an empty result instead of a test of nothing.
    if (testable && !m_ui->testLine->text().isEmpty())
        outcome = TriggerTester::describe(TriggerTester::test(*m_trigger, m_ui->testLine->text()),
                                          *m_trigger);
    // Compared first, so typing that leaves the outcome the same does not rewrite the view and
    // lose its selection.
    if (m_ui->testResult->toPlainText() != outcome)
        m_ui->testResult->setPlainText(outcome);
}
