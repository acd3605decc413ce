#pragma once

#include <QByteArray>

// Where a telnet parser writes its replies: the session, which queues them behind its other
// writes on its worker thread.
class TelnetEndpoint {
public:
    virtual ~TelnetEndpoint() = default;
    virtual void sendBytes(const QByteArray& bytes) = 0;

protected:
    TelnetEndpoint() = default;
    TelnetEndpoint(const TelnetEndpoint&) = default;
    TelnetEndpoint& operator=(const TelnetEndpoint&) = default;
};
