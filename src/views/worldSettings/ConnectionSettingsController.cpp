/*
 * Keeps a world's name, host, port and log-on command in step with four line edits, writing each
 * keystroke into the world. While the host is typed, only its host part is stored. When the field
 * is left, a port found in the address moves into the port field and follows the same path as a
 * typed port. Port validity is one flag, and validityChanged fires only when that flag flips; the
 * sheet uses it to enable Apply.
 */
#include "views/worldSettings/ConnectionSettingsController.h"

#include "model/World.h"
#include "state/ConnectionInput.h"
#include "ui_ConnectionSettingsController.h"

ConnectionSettingsController::ConnectionSettingsController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::ConnectionSettingsController>())
{
    m_ui->setupUi(this);
    // textEdited fires only for the player's edits, so the setText calls in showWorld write
    // nothing back.
    connect(m_ui->name, &QLineEdit::textEdited, this, &ConnectionSettingsController::nameEdited);
    connect(m_ui->host, &QLineEdit::textEdited, this, &ConnectionSettingsController::hostEdited);
    connect(m_ui->host, &QLineEdit::editingFinished, this,
            &ConnectionSettingsController::hostFinished);
    connect(m_ui->port, &QLineEdit::textEdited, this, &ConnectionSettingsController::portEdited);
    connect(m_ui->logonCmd, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_world)
            m_world->setValueForKey(QStringLiteral("logonCmd"), text);
    });
}

ConnectionSettingsController::~ConnectionSettingsController() = default;

void ConnectionSettingsController::setRepresentedObject(std::shared_ptr<World> world)
{
    m_world = std::move(world);
    showWorld();
}

void ConnectionSettingsController::showWorld()
{
    setEnabled(m_world != nullptr);
    if (!m_world)
        return;
    m_ui->name->setText(m_world->name());
    m_ui->host->setText(m_world->host());
    // A port of zero shows as an empty field rather than "0".
    m_ui->port->setText(m_world->port() ? QString::number(m_world->port()) : QString());
    m_ui->logonCmd->setText(m_world->logonCmd());
}

void ConnectionSettingsController::nameEdited(const QString& text)
{
    if (m_world)
        m_world->setValueForKey(QStringLiteral("name"), text.trimmed());
}

// A pasted address is written whole until the player leaves the field, where it is split.
void ConnectionSettingsController::hostEdited(const QString& text)
{
    if (m_world)
        m_world->setValueForKey(QStringLiteral("host"), ConnectionInput::addressFrom(text).host);
}

void ConnectionSettingsController::hostFinished()
{
    const ConnectionInput::Address address = ConnectionInput::addressFrom(m_ui->host->text());
    // The field is rewritten only when splitting took something off the text.
    if (address.host != m_ui->host->text())
        m_ui->host->setText(address.host);
    if (address.port) {
        m_ui->port->setText(QString::number(*address.port));
        // setText does not emit textEdited, so the new port is passed on by hand to be stored and
        // checked.
        portEdited(m_ui->port->text());
    }
}

void ConnectionSettingsController::portEdited(const QString& text)
{
    const std::optional<quint32> port = ConnectionInput::portFrom(text);
    // A port that does not parse leaves the world's previous port in place; only the message line
    // changes.
    if (port && m_world)
        m_world->setValueForKey(QStringLiteral("port"), QVariant::fromValue(*port));
    m_ui->portProblem->setText(ConnectionInput::portProblem(text));
    m_ui->portProblem->setVisible(!port);
    // Comparing first means a run of bad keystrokes emits validityChanged once, not once per key.
    if (m_portIsValid != port.has_value()) {
        m_portIsValid = port.has_value();
        emit validityChanged(m_portIsValid);
    }
}
