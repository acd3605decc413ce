#include "state/WorldWizardController.h"

#include "model/NumberText.h"

WorldWizardController::WorldWizardController()
    : m_world(std::make_shared<World>())
{
    m_world->setPort(telnetPort);
    m_observation = QObject::connect(m_world.get(), &QuorlanObject::propertyChanged,
                                     [this](const QString& key) { worldChanged(key); });
}

// The world may live on in the world list; its changes must no longer reach the wizard.
WorldWizardController::~WorldWizardController()
{
    QObject::disconnect(m_observation);
}

WorldWizardController::Address WorldWizardController::splitAddress(const QString& text)
{
    QString address = text.trimmed();
    if (!address.startsWith(World::TelnetIdentifier, Qt::CaseInsensitive))
        return {address, std::nullopt};
    address = address.mid(World::TelnetIdentifier.size());
    while (address.endsWith(u'/'))
        address.chop(1);
    const qsizetype colon = address.lastIndexOf(u':');
    if (colon < 0)
        return {address, std::nullopt};
    return {address.left(colon), address.mid(colon + 1)};
}

std::optional<quint32> WorldWizardController::portFromText(const QString& text)
{
    const std::optional<quint32> port = NumberText::toInteger<quint32>(text.trimmed());
    if (!port || *port < 1 || *port > highestPort)
        return std::nullopt;
    return port;
}

QString WorldWizardController::portProblem(const QString& text)
{
    if (portFromText(text))
        return {};
    if (text.trimmed().isEmpty())
        return tr("Type the port the world listens on.");
    return tr("\"%1\" is not a port: a port is a whole number from 1 to %2.")
        .arg(text.trimmed())
        .arg(highestPort);
}

void WorldWizardController::setName(const QString& text)
{
    m_world->setName(text.trimmed());
}

WorldWizardController::Address WorldWizardController::setHost(const QString& text)
{
    const Address address = splitAddress(text);
    m_world->setHost(address.host);
    if (address.port)
        setPortText(*address.port);
    return address;
}

void WorldWizardController::setPortText(const QString& text)
{
    m_portProblem = portProblem(text);
    if (const std::optional<quint32> port = portFromText(text))
        m_world->setPort(*port);
}

void WorldWizardController::worldChanged(const QString& key)
{
    if (key == u"name" || key == u"host")
        m_worldIsOkay = !m_world->name().isEmpty() && !m_world->host().isEmpty();
}
