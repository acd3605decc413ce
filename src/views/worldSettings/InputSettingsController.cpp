/*
 * Maps three echo radio buttons and a row-count spin box onto a world. A click turns the picked
 * echo choice into new flags through EchoSettings, and showWorld then sets all three buttons from
 * those flags, so the buttons follow the world rather than the click.
 */
#include "views/worldSettings/InputSettingsController.h"

#include "model/World.h"
#include "ui_InputSettingsController.h"

#include <QSignalBlocker>

InputSettingsController::InputSettingsController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::InputSettingsController>())
{
    m_ui->setupUi(this);
    using Choice = EchoSettings::Choice;
    // clicked, unlike toggled, does not fire on setChecked, so redrawing the buttons never writes
    // flags.
    connect(m_ui->noEchoRadio, &QRadioButton::clicked, this,
            [this] { echoRadioButtonChanged(Choice::noEcho); });
    connect(m_ui->echoCROnlyRadio, &QRadioButton::clicked, this,
            [this] { echoRadioButtonChanged(Choice::echoCROnly); });
    connect(m_ui->echoAllRadio, &QRadioButton::clicked, this,
            [this] { echoRadioButtonChanged(Choice::echoAll); });
    connect(m_ui->inputRows, &QSpinBox::valueChanged, this, [this](int rows) {
        if (m_world)
            m_world->setValueForKey(QStringLiteral("inputRows"), rows);
    });
}

InputSettingsController::~InputSettingsController() = default;

void InputSettingsController::setRepresentedObject(std::shared_ptr<World> world)
{
    m_world = std::move(world);
    showWorld();
}

void InputSettingsController::showWorld()
{
    setEnabled(m_world != nullptr);
    if (!m_world)
        return;
    // The buttons are not exclusive by themselves, so a world with both flags shows both on.
    const EchoSettings::Radios radios = EchoSettings::radiosFor(m_world->flags());
    m_ui->noEchoRadio->setChecked(radios.noEcho);
    m_ui->echoCROnlyRadio->setChecked(radios.echoCROnly);
    m_ui->echoAllRadio->setChecked(radios.echoAll);
    // Blocked so that setValue does not emit valueChanged and write the same row count back.
    const QSignalBlocker blocker(m_ui->inputRows);
    m_ui->inputRows->setValue(m_world->inputRows());
}

void InputSettingsController::echoRadioButtonChanged(EchoSettings::Choice choice)
{
    if (m_world)
        m_world->setFlags(EchoSettings::flagsAfter(m_world->flags(), choice));
    showWorld();
}
