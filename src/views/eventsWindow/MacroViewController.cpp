/*
 * Shows the selected macro of a store in the name, hot key and value fields and sends each edit
 * back through a MacroController. While the pane is on screen it holds one store subscription:
 * each delivered macro list is copied into m_macros, the controller is rebuilt from the selected
 * record, and showMacro refills the fields. The key field's completion handler is set only between
 * show and hide; a captured key is checked against the whole list and the reserved keys, and the
 * outcome is announced to a screen reader and, when refused, shown in a window-modal box.
 */
#include "views/eventsWindow/MacroViewController.h"

#include "state/AppContext.h"
#include "ui_MacroViewController.h"

#include <QMessageBox>

MacroViewController::MacroViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::MacroViewController>())
{
    // With no controller yet, showMacro clears and disables every field until a store delivers a
    // selection.
    m_ui->setupUi(this);
    showMacro();
}

MacroViewController::~MacroViewController()
{
    // Drops the subscription whose callback captures this pane.
    unsubscribe();
}

void MacroViewController::setStore(ReactionsStore* store)
{
    if (store == m_store)
        return;
    // Unsubscribing must come before m_store changes, since it goes through the store that holds
    // the subscription; the old binding and list belong to the old store and are cleared with it.
    unsubscribe();
    m_store = store;
    m_controller.reset();
    m_macros.clear();
    // A hidden pane waits for showEvent to subscribe.
    if (isVisible())
        subscribe();
    showMacro();
}

void MacroViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    subscribe();
    // Set only while on screen, so captured never runs for a hidden pane.
    m_ui->hotKeyEditor->setCompletionHandler([this](const HotKey& key) { captured(key); });
}

void MacroViewController::hideEvent(QHideEvent* event)
{
    // Cleared before unsubscribing, so a key arriving during hide reaches no handler.
    m_ui->hotKeyEditor->setCompletionHandler({});
    unsubscribe();
    QWidget::hideEvent(event);
}

void MacroViewController::subscribe()
{
    // The guard keeps at most one subscription, whether showEvent or setStore comes first.
    if (!m_store || m_subscription)
        return;
    // A macro edit changes the shared macro in place and leaves the list equal, so the list goes
    // by address, which has no equality: every state comes here.
    struct Delivered {
        const ItemListState<Macro>* list;
    };
    m_subscription =
        m_store->subscribe([](const ReactionsState& state) { return Delivered{&state.macroList}; },
                           [this](const Delivered& delivered) { showList(*delivered.list); });
}

void MacroViewController::unsubscribe()
{
    if (m_store && m_subscription)
        m_store->unsubscribe(*m_subscription);
    m_subscription.reset();
}

void MacroViewController::showList(const ItemListState<Macro>& list)
{
    m_macros = list.items;
    // Rebuilt at every state, so the binding always reads the current selected record; no
    // selection leaves none.
    if (std::shared_ptr<Macro> selected = list.selectedRecord())
        m_controller.emplace(std::move(selected), m_store);
    else
        m_controller.reset();
    showMacro();
}

void MacroViewController::showMacro()
{
    // Editing needs both a selection and a store; without either the three fields are disabled.
    const bool editable = m_controller && m_controller->storeIsPresent();
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->name), static_cast<QWidget*>(m_ui->hotKeyEditor),
          static_cast<QWidget*>(m_ui->value)})
        control->setEnabled(editable);
    if (!m_controller) {
        m_ui->name->clearValue();
        m_ui->value->clearValue();
        m_ui->hotKeyEditor->clear();
        return;
    }
    // Copied so each edit callback keeps the binding it was shown with, even after m_controller is
    // replaced.
    const MacroController controller = *m_controller;
    const Macro* record = controller.macro().get();
    m_ui->name->showValue(record, controller.name(),
                          [controller](const QString& text) { controller.setName(text); });
    m_ui->value->showValue(record, controller.value(),
                           [controller](const QString& text) { controller.setValue(text); });
    m_ui->hotKeyEditor->setText(controller.keyLabel());
}

void MacroViewController::captured(const HotKey& key)
{
    if (!m_controller)
        return;
    // Held by value: taking the key brings a new state, and with it a new binding, at once.
    const MacroController controller = *m_controller;
    // The key is checked against every macro of the last state and the reserved keys; an alert
    // means it was refused.
    const std::optional<HotKeyCapture::Alert> alert =
        controller.capture(key, m_macros, AppContext::reservedKeyList());
    if (alert) {
        m_ui->hotKeyEditor->announce(alert->message + u' ' + alert->informativeText);
        showAlert(*alert);
    } else if (controller.macro()->hotKey() == key) {
        m_ui->hotKeyEditor->announce(tr("Hot key %1").arg(key.description()));
    } else {
        m_ui->hotKeyEditor->announce(
            tr("%1 cannot be a hot key: hold Control, Alt or Super with a letter, digit or sign")
                .arg(key.description()));
    }
}

void MacroViewController::showAlert(const HotKeyCapture::Alert& alert)
{
    // open returns at once; the box is freed by WA_DeleteOnClose when it closes.
    auto* box = new QMessageBox(QMessageBox::Warning, window()->windowTitle(), alert.message,
                                QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("hotKeyAlert"));
    box->setInformativeText(alert.informativeText);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
