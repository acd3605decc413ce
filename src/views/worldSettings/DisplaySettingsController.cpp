/*
 * Binds five colour wells and two check boxes to world properties through their object names, so
 * each control's name is the key it reads and writes. Choices are written into the world as they
 * are made, and showWorld copies the world's values back into every control.
 */
#include "views/worldSettings/DisplaySettingsController.h"

#include "model/World.h"
#include "ui_DisplaySettingsController.h"

DisplaySettingsController::DisplaySettingsController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::DisplaySettingsController>())
{
    m_ui->setupUi(this);
    // This list must match the one in showWorld; a well added to only one of them is either never
    // written or never shown.
    for (ColorWell* well : {m_ui->foreColor, m_ui->backColor, m_ui->linkColor, m_ui->echoBackColor,
                            m_ui->intenseColor})
        bindColor(well);
    bindFlag(m_ui->ansiEnabled);
    bindFlag(m_ui->htmlEnabled);
}

DisplaySettingsController::~DisplaySettingsController() = default;

// Each control is named after the world property it edits.
void DisplaySettingsController::bindColor(ColorWell* well)
{
    connect(well, &ColorWell::colorChosen, this, [this, well](const QColor& color) {
        if (m_world)
            m_world->setValueForKey(well->objectName(),
                                    QVariant::fromValue(ColorWell::fromQColor(color)));
    });
}

void DisplaySettingsController::bindFlag(QAbstractButton* box)
{
    // clicked fires only on the player's clicks, so setChecked in showWorld writes nothing back.
    connect(box, &QAbstractButton::clicked, this, [this, box](bool checked) {
        if (m_world)
            m_world->setValueForKey(box->objectName(), checked);
    });
}

void DisplaySettingsController::setRepresentedObject(std::shared_ptr<World> world)
{
    m_world = std::move(world);
    showWorld();
}

void DisplaySettingsController::showWorld()
{
    setEnabled(m_world != nullptr);
    if (!m_world)
        return;
    for (ColorWell* well : {m_ui->foreColor, m_ui->backColor, m_ui->linkColor, m_ui->echoBackColor,
                            m_ui->intenseColor})
        well->setColor(
            ColorWell::toQColor(m_world->valueForKey(well->objectName()).value<Color>()));
    m_ui->ansiEnabled->setChecked(m_world->ansiEnabled());
    m_ui->htmlEnabled->setChecked(m_world->htmlEnabled());
}
