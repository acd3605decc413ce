#include "state/WorldWizardController.h"

#include "state/ConnectionInput.h"

WorldWizardController::WorldWizardController()
    : m_world(std::make_shared<World>())
{
    m_world->setPort(telnetPort);
    m_portText = QString::number(telnetPort);
    m_observation = QObject::connect(m_world.get(), &QuorlanObject::propertyChanged,
                                     [this](const QString& key) { worldChanged(key); });
}

// The world may live on in the world list; its changes must no longer reach the wizard.
WorldWizardController::~WorldWizardController()
{
    QObject::disconnect(m_observation);
}

void WorldWizardController::setName(const QString& text)
{
    m_world->setName(text.trimmed());
}

void WorldWizardController::setHost(const QString& text)
{
    m_hostText = text;
    takeAddress();
}

void WorldWizardController::setPortText(const QString& text)
{
    m_portText = text;
    takeAddress();
}

// From the whole of both fields each time, so that a port typed into the host and then removed
// again leaves the port field's.
void WorldWizardController::takeAddress()
{
    const ConnectionInput::Address address = ConnectionInput::addressFrom(m_hostText);
    m_world->setHost(address.host);
    const std::optional<quint32> port =
        address.port ? address.port : ConnectionInput::portFrom(m_portText);
    m_portProblem = address.port ? QString() : ConnectionInput::portProblem(m_portText);
    if (port)
        m_world->setPort(*port);
}

void WorldWizardController::worldChanged(const QString& key)
{
    if (key == u"name" || key == u"host")
        m_worldIsOkay = !m_world->name().isEmpty() && !m_world->host().isEmpty();
}
