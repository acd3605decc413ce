#pragma once

#include "QtTestApplication.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

#include <vector>

// A telnet server that a test drives by hand on 127.0.0.1: it accepts connections, keeps
// everything each one sent, and writes what the test tells it to, when it tells it to. Runs on
// the test's main thread, in the same event loop as the session's main-thread half; the waits
// run that loop.
class ScriptedServer {
public:
    // Generous: only there to stop a hang on a loaded machine.
    static constexpr int patienceMs = 20000;

    ScriptedServer()
    {
        qtTestApplication();
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { acceptPending(); });
    }

    quint16 port() const { return m_server.serverPort(); }

    // A port on 127.0.0.1 that a server listened on a moment ago and nobody listens on now, so a
    // connection there is refused.
    static quint16 refusingPort()
    {
        const ScriptedServer closed;
        return closed.port();
    }
    int connectionCount() const { return static_cast<int>(m_clients.size()); }

    // Sends to the newest connection, flushed at once so that separate calls arrive as separate
    // reads as far as the network allows.
    void send(const QByteArray& bytes)
    {
        QTcpSocket* client = current();
        client->write(bytes);
        client->flush();
        client->waitForBytesWritten(patienceMs);
    }

    // Queues the bytes on the newest connection and returns at once; the event loop writes them
    // as the client takes them.
    void queue(const QByteArray& bytes) { current()->write(bytes); }
    // What the newest connection has queued that the client has not taken yet.
    qint64 bytesToWrite() const { return current()->bytesToWrite(); }

    // Ends the newest connection from the server's side, in order. What the client sent and has
    // arrived is taken first: a socket closed with bytes unread resets its connection.
    void closeClient()
    {
        QTcpSocket* client = current();
        while (client->waitForReadyRead(0)) {
        }
        client->disconnectFromHost();
    }

    // Ends the newest connection with a reset (RST), as a crashed or killed server does.
    void resetClient()
    {
        QTcpSocket* client = current();
        const linger abortive{1, 0};
        ::setsockopt(static_cast<int>(client->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                     sizeof abortive);
        client->abort();
    }

    // The newest connection reads nothing more, so what the client sends piles up on its side.
    void stopReading()
    {
        QTcpSocket* client = current();
        QObject::disconnect(client, &QTcpSocket::readyRead, nullptr, nullptr);
        client->setReadBufferSize(1);
    }

    // Everything the newest connection has sent so far.
    QByteArray received() const { return m_clients.empty() ? QByteArray() : m_received.back(); }

    bool waitForConnections(int count)
    {
        return QTest::qWaitFor([&] { return connectionCount() >= count; }, patienceMs);
    }
    bool waitForReceived(const QByteArray& bytes)
    {
        return QTest::qWaitFor([&] { return received().contains(bytes); }, patienceMs);
    }

    // The newest connection was ended by the client.
    bool waitForClientGone()
    {
        return QTest::qWaitFor(
            [&] { return current()->state() == QAbstractSocket::UnconnectedState; }, patienceMs);
    }

private:
    void acceptPending()
    {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            const auto index = m_received.size();
            m_received.emplace_back();
            m_clients.emplace_back(client);
            QObject::connect(client, &QTcpSocket::readyRead, client,
                             [this, client, index] { m_received[index] += client->readAll(); });
        }
    }

    QTcpSocket* current() const { return m_clients.back(); }

    QTcpServer m_server; // parent of the accepted sockets
    std::vector<QPointer<QTcpSocket>> m_clients;
    std::vector<QByteArray> m_received;
};
