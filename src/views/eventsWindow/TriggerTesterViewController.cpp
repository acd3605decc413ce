#include "views/eventsWindow/TriggerTesterViewController.h"

#include "reactions/TriggerTester.h"
#include "ui_TriggerTesterViewController.h"

TriggerTesterViewController::TriggerTesterViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TriggerTesterViewController>())
{
    m_ui->setupUi(this);
    connect(m_ui->testLine, &QLineEdit::textChanged, this,
            &TriggerTesterViewController::showResult);
    showResult();
}

TriggerTesterViewController::~TriggerTesterViewController()
{
    unsubscribe();
}

void TriggerTesterViewController::setStore(ReactionsStore* store)
{
    if (store == m_store)
        return;
    unsubscribe();
    m_store = store;
    m_trigger.reset();
    if (isVisible())
        subscribe();
    showResult();
}

void TriggerTesterViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    subscribe();
}

void TriggerTesterViewController::hideEvent(QHideEvent* event)
{
    unsubscribe();
    QWidget::hideEvent(event);
}

void TriggerTesterViewController::subscribe()
{
    if (!m_store || m_subscription)
        return;
    // A trigger edit changes the shared trigger in place and leaves the list equal, so the list
    // goes by address, which has no equality: every state comes here.
    struct Delivered {
        const ItemListState<Trigger>* list;
    };
    m_subscription = m_store->subscribe(
        [](const ReactionsState& state) { return Delivered{&state.triggerList}; },
        [this](const Delivered& delivered) {
            m_trigger = delivered.list->selectedRecord();
            showResult();
        });
}

void TriggerTesterViewController::unsubscribe()
{
    if (m_store && m_subscription)
        m_store->unsubscribe(*m_subscription);
    m_subscription.reset();
}

void TriggerTesterViewController::showResult()
{
    const bool testable = m_store && m_trigger;
    m_ui->testLine->setEnabled(testable);
    m_ui->testResult->setEnabled(testable);
    QString outcome;
    if (testable && !m_ui->testLine->text().isEmpty())
        outcome = TriggerTester::describe(TriggerTester::test(*m_trigger, m_ui->testLine->text()),
                                          *m_trigger);
    if (m_ui->testResult->toPlainText() != outcome)
        m_ui->testResult->setPlainText(outcome);
}
