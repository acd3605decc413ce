/*
 * Copies a world's connection fields and tells whether, and where, they can be reached.
 */
#include "worldDocument/connection/ConnectionSettings.h"

ConnectionSettings ConnectionSettings::of(const World& world)
{
    return {world.host(), world.port(), world.logonCmd(), world.flags()};
}

QString ConnectionSettings::whyUnreachable() const
{
    // The checks run in order: a blank or all-space host fails first, even when the port is 0 as
    // well.
    if (host.trimmed().isEmpty())
        return QStringLiteral("no host: this world has no server address");
    if (port == 0)
        return QStringLiteral("no port: this world has no server port");
    if (port > 65535)
        return QStringLiteral("port out of range: %1 is not between 1 and 65535").arg(port);
    return {};
}

bool ConnectionSettings::hostNeverResolves() const
{
    QString name = host.trimmed().toLower();
    // "Foo.Invalid." becomes "foo.invalid" and matches. "notinvalid" does not, lacking the dot
    // before "invalid".
    if (name.endsWith(u'.'))
        name.chop(1);
    return name == u"invalid" || name.endsWith(u".invalid");
}

QString ConnectionSettings::address() const
{
    return host + u':' + QString::number(port);
}
