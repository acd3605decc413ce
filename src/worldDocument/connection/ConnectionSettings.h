#pragma once

#include "model/World.h"
#include "model/WorldFlags.h"

#include <QString>
#include <QtGlobal>

// The part of a world that the session's worker needs, copied on the main thread so that the
// worker never reads a record the user may be editing.
struct ConnectionSettings {
    QString host;
    quint32 port = 0;
    QString logonCmd;
    WorldFlags flags;

    static ConnectionSettings of(const World& world);

    // Why no TCP connection can be attempted, in words for the user; empty when one can be: it
    // takes a host and a port from 1 to 65535.
    QString whyUnreachable() const;
    // Names under "invalid" are reserved never to exist (RFC 6761): no name server is asked.
    bool hostNeverResolves() const;
    // "host:port", the session's log metadata.
    QString address() const;
};
