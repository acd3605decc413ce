/*
 * Edits the selected trigger's general settings and hosts four sub-pages in a tab widget, each
 * given the same store. A subscription, running only while shown, hands the selected trigger to
 * showTrigger. showTrigger rebuilds the TriggerController for that trigger and store and copies
 * its values into the controls. The controls' signals send edits back through that controller, so
 * the pane changes only when the store delivers a new state.
 */
#include "views/eventsWindow/TriggerViewController.h"

#include "ui_TriggerViewController.h"
#include "views/eventsWindow/TriggerAppearanceViewController.h"
#include "views/eventsWindow/TriggerAudioCueViewController.h"
#include "views/eventsWindow/TriggerMatchingViewController.h"
#include "views/eventsWindow/TriggerReplyViewController.h"

#include <initializer_list>
#include <utility>

TriggerViewController::TriggerViewController(EventsAudio audio, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TriggerViewController>())
    , m_subscription([this](const std::shared_ptr<Trigger>& trigger) { showTrigger(trigger); })
{
    m_ui->setupUi(this);
    // The sub-pages are parented to the tab widget, which deletes them, so the raw pointers own
    // nothing.
    m_appearance = new TriggerAppearanceViewController(m_ui->subPanes);
    m_audioCue = new TriggerAudioCueViewController(std::move(audio), m_ui->subPanes);
    m_matching = new TriggerMatchingViewController(m_ui->subPanes);
    m_reply = new TriggerReplyViewController(m_ui->subPanes);
    m_ui->subPanes->addTab(m_appearance, tr("&Appearance"));
    m_ui->subPanes->addTab(m_audioCue, tr("A&udio"));
    m_ui->subPanes->addTab(m_matching, tr("&Matching"));
    m_ui->subPanes->addTab(m_reply, tr("&Reply"));

    // clicked and activated fire only on user action, not on the setChecked and setCurrentIndex
    // calls in showTrigger, so showing a state dispatches nothing.
    connect(m_ui->activated, &QCheckBox::clicked, this,
            [this](bool checked) { m_controller.setActivated(checked); });
    connect(m_ui->caseSensitive, &QCheckBox::clicked, this,
            [this](bool checked) { m_controller.setCaseSensitive(checked); });
    connect(m_ui->specifierIndex, &QComboBox::activated, this, [this](int index) {
        // Choosing the item already shown sends no edit.
        if (index != m_controller.specifierIndex())
            m_controller.setSpecifierIndex(index);
    });
    connect(m_ui->typeIndex, &QComboBox::activated, this, [this](int index) {
        if (index != m_controller.typeIndex())
            m_controller.setTypeIndex(index);
    });
    // With no trigger and no store yet, storeIsPresent is false, so every control starts disabled.
    showTrigger(nullptr);
}

TriggerViewController::~TriggerViewController() = default;

void TriggerViewController::setStore(ReactionsStore* store)
{
    m_subscription.setStore(store);
    m_appearance->setStore(store);
    m_audioCue->setStore(store);
    m_matching->setStore(store);
    m_reply->setStore(store);
}

QVBoxLayout* TriggerViewController::extraArea()
{
    return m_ui->extraArea;
}

void TriggerViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_subscription.start();
}

void TriggerViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_subscription.stop();
}

void TriggerViewController::showTrigger(const std::shared_ptr<Trigger>& trigger)
{
    // A fresh controller is built for each delivered trigger. The lambdas above read m_controller
    // when called, so they always act on the latest one.
    m_controller = TriggerController(trigger, m_subscription.store());
    const bool editable = m_controller.storeIsPresent();
    m_ui->activated->setChecked(m_controller.activated());
    m_ui->caseSensitive->setChecked(m_controller.caseSensitive());
    m_ui->specifierIndex->setCurrentIndex(m_controller.specifierIndex());
    m_ui->typeIndex->setCurrentIndex(m_controller.typeIndex());
    // The callback captures a copy of the controller, which stays bound to this trigger and store
    // after m_controller is replaced; the trigger pointer is passed along with the value.
    if (editable)
        m_ui->name->showValue(
            trigger.get(), m_controller.name(),
            [controller = m_controller](const QString& text) { controller.setName(text); });
    else
        m_ui->name->clearValue();
    // Whether these can be edited depends only on the store's presence, computed above.
    const std::initializer_list<QWidget*> controls{
        m_ui->name,      m_ui->nameLabel, m_ui->specifierIndex, m_ui->specifierLabel,
        m_ui->typeIndex, m_ui->typeLabel, m_ui->activated,      m_ui->caseSensitive};
    for (QWidget* control : controls)
        control->setEnabled(editable);
}
