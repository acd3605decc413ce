#pragma once

#include "model/World.h"

#include <QMetaObject>
#include <QString>

#include <memory>

// What the new-world wizard decides: a new world whose name, host and port the player types, and
// whether it may be added yet. Names and hosts are taken trimmed; a port outside 1 to 65535 is
// refused with the reason; a whole address typed or pasted into the host field ("host:port",
// "telnet://host:port") gives the port too, over the port field's.
class WorldWizardController {
public:
    // Most worlds listen on telnet's own port, so the wizard starts there.
    static constexpr quint32 telnetPort = 23;

    WorldWizardController();
    ~WorldWizardController();

    WorldWizardController(const WorldWizardController&) = delete;
    WorldWizardController& operator=(const WorldWizardController&) = delete;

    const std::shared_ptr<World>& world() const { return m_world; }
    // False until the first edit; then true exactly while the world has a name and a host.
    bool worldIsOkay() const { return m_worldIsOkay; }
    // The world may be added: it is okay and it has a port.
    bool canFinish() const { return m_worldIsOkay && m_portProblem.isEmpty(); }
    const QString& portProblem() const { return m_portProblem; }

    void setName(const QString& text);
    void setHost(const QString& text);
    // A refused port leaves the world's port as it was.
    void setPortText(const QString& text);

private:
    void takeAddress();
    void worldChanged(const QString& key);

    std::shared_ptr<World> m_world;
    QMetaObject::Connection m_observation;
    QString m_hostText;
    QString m_portText;
    bool m_worldIsOkay = false;
    QString m_portProblem;
};
