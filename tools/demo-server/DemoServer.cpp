/*
 * Accepts loopback TCP connections and hands each to a DemoConnection parented to the server. The
 * server's direct children are its only record of connections; players() keeps those past login,
 * and tellRoom builds on it.
 */
#include "DemoServer.h"

#include "DemoConnection.h"

#include <QTcpSocket>

DemoServer::DemoServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_tcp, &QTcpServer::newConnection, this, &DemoServer::acceptConnections);
}

bool DemoServer::listen(quint16 port)
{
    // Binds only the loopback address; port 0 lets the system choose one, which port() then
    // reports.
    return m_tcp.listen(QHostAddress::LocalHost, port);
}

QList<DemoConnection*> DemoServer::players() const
{
    QList<DemoConnection*> playing;
    for (DemoConnection* connection : findChildren<DemoConnection*>(Qt::FindDirectChildrenOnly))
        if (connection->isPlaying())
            playing.append(connection);
    return playing;
}

void DemoServer::tellRoom(int room, const QByteArray& text, const DemoConnection* except)
{
    for (DemoConnection* player : players())
        if (player != except && player->room() == room)
            player->notify(text);
}

void DemoServer::acceptConnections()
{
    // Drains every pending connection, since one newConnection signal can cover several.
    while (QTcpSocket* socket = m_tcp.nextPendingConnection())
        new DemoConnection(socket, *this); // owned by this server through Qt parenting
}
