/*
 * A dialog whose five panes all edit the same world, given through setEditedWorld. Apply is
 * enabled only when the sheet is writable, a world is set and the connection pane reports a valid
 * port. Apply reports success and then accepts. Every path that rejects reports failure through
 * the rejected signal. The completion handler is taken out before it is called, so it runs once at
 * most.
 */
#include "views/worldSettings/WorldSettingsController.h"

#include "model/World.h"
#include "ui_WorldSettingsController.h"

WorldSettingsController::WorldSettingsController(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::WorldSettingsController>())
{
    m_ui->setupUi(this);
    m_ui->cancelButton->setObjectName(QStringLiteral("cancelWorldSetting"));
    m_ui->applyButton->setObjectName(QStringLiteral("applyWorldSetting"));
    connect(m_ui->applyButton, &QPushButton::clicked, this,
            &WorldSettingsController::applyWorldSetting);
    connect(m_ui->cancelButton, &QPushButton::clicked, this,
            &WorldSettingsController::cancelWorldSetting);
    // The connection pane's port validity can turn Apply on or off at any time.
    connect(m_ui->connectionSettings, &ConnectionSettingsController::validityChanged, this,
            &WorldSettingsController::updateApply);
    // Escape, the window's close button and the session window going all reject the sheet.
    connect(this, &QDialog::rejected, this, [this] { complete(false); });
}

WorldSettingsController::~WorldSettingsController() = default;

void WorldSettingsController::setEditedWorld(std::shared_ptr<World> world)
{
    m_editedWorld = std::move(world);
    m_ui->connectionSettings->setRepresentedObject(m_editedWorld);
    m_ui->inputSettings->setRepresentedObject(m_editedWorld);
    m_ui->outputSettings->setRepresentedObject(m_editedWorld);
    m_ui->displaySettings->setRepresentedObject(m_editedWorld);
    m_ui->appearanceSettings->setRepresentedObject(m_editedWorld);
    updateApply();
}

void WorldSettingsController::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_ui->readOnlyNotice->setVisible(readOnly);
    for (int index = 0; index < m_ui->tabView->count(); ++index)
        m_ui->tabView->widget(index)->setEnabled(!readOnly && m_editedWorld);
    updateApply();
}

void WorldSettingsController::updateApply()
{
    m_ui->applyButton->setEnabled(!m_readOnly && m_editedWorld &&
                                  m_ui->connectionSettings->hasValidInput());
}

void WorldSettingsController::applyWorldSetting()
{
    // applyWorldSetting is public, so callers that bypass the button face the same rule.
    if (!m_ui->applyButton->isEnabled())
        return;
    // A field still being typed in reaches the copy before it is taken.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The report comes before accept. accept does not emit rejected, so no second report follows.
    complete(true);
    accept();
}

void WorldSettingsController::cancelWorldSetting()
{
    reject();
}

void WorldSettingsController::complete(bool accepted)
{
    // Clearing the handler before the call means a later rejection, or a handler that ends the
    // dialog itself, finds none to call.
    CompletionHandler handler = std::exchange(m_completionHandler, {});
    if (handler)
        handler(accepted, accepted ? m_editedWorld : nullptr);
}
