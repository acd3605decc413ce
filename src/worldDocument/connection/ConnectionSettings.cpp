#include "worldDocument/connection/ConnectionSettings.h"

ConnectionSettings ConnectionSettings::of(const World& world)
{
    return {world.host(), world.port(), world.logonCmd(), world.flags()};
}

bool ConnectionSettings::isReachable() const
{
    return !host.trimmed().isEmpty() && port >= 1 && port <= 65535;
}

QString ConnectionSettings::address() const
{
    return host + u':' + QString::number(port);
}
