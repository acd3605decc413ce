#pragma once

#include "DemoWorld.h"

#include <QObject>
#include <QStringList>
#include <QTcpServer>

class DemoConnection;

// Accepts players on 127.0.0.1 and lets their connections reach one another.
class DemoServer : public QObject {
    Q_OBJECT

public:
    explicit DemoServer(QObject* parent = nullptr);

    bool listen(quint16 port);
    QString errorString() const { return m_tcp.errorString(); }
    quint16 port() const { return m_tcp.serverPort(); }

    const DemoWorld& world() const { return m_world; }
    QList<DemoConnection*> players() const;
    // Sends text to every player standing in room, except the one it comes from.
    void tellRoom(int room, const QByteArray& text, const DemoConnection* except);

private:
    void acceptConnections();

    QTcpServer m_tcp;
    DemoWorld m_world;
};
