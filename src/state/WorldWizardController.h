#pragma once

#include "model/World.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <memory>
#include <optional>

// What the new-world wizard decides: a new world whose name, host and port the player types, and
// whether it may be added yet. Names and hosts are taken trimmed; a port outside 1 to 65535 is
// refused with the reason, and a pasted "telnet://host:port" address fills both fields.
class WorldWizardController {
    Q_DECLARE_TR_FUNCTIONS(WorldWizardController)

public:
    // Most worlds listen on telnet's own port, so the wizard starts there.
    static constexpr quint32 telnetPort = 23;
    static constexpr quint32 highestPort = 65535;

    // A host field's text, split when it is a whole address.
    struct Address {
        QString host;
        // The address's port text, as typed; none when the text named no port.
        std::optional<QString> port;

        friend bool operator==(const Address&, const Address&) = default;
    };

    WorldWizardController();
    ~WorldWizardController();

    WorldWizardController(const WorldWizardController&) = delete;
    WorldWizardController& operator=(const WorldWizardController&) = delete;

    static Address splitAddress(const QString& text);
    static std::optional<quint32> portFromText(const QString& text);
    // Why a port text is refused; empty for a port that is taken.
    static QString portProblem(const QString& text);

    const std::shared_ptr<World>& world() const { return m_world; }
    // False until the first edit; then true exactly while the world has a name and a host.
    bool worldIsOkay() const { return m_worldIsOkay; }
    // The world may be added: it is okay and the port field holds a port.
    bool canFinish() const { return m_worldIsOkay && m_portProblem.isEmpty(); }
    const QString& portProblem() const { return m_portProblem; }

    void setName(const QString& text);
    // A whole address sets the port too; its split is returned so that the fields can show it.
    Address setHost(const QString& text);
    // A refused port leaves the world's port as it was.
    void setPortText(const QString& text);

private:
    void worldChanged(const QString& key);

    std::shared_ptr<World> m_world;
    QMetaObject::Connection m_observation;
    bool m_worldIsOkay = false;
    QString m_portProblem;
};
