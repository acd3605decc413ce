#include "QtPrinters.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <poll.h>
#include <sys/socket.h>

namespace {

// Generous limits so a busy machine never fails the test; they only stop a hang.
constexpr int patienceMs = 20000;

const QByteArray doTerminalType = QByteArrayLiteral("\xff\xfd\x18");
const QByteArray willTerminalType = QByteArrayLiteral("\xff\xfb\x18");
const QByteArray sendTerminalType = QByteArrayLiteral("\xff\xfa\x18\x01\xff\xf0");
const QByteArray willEcho = QByteArrayLiteral("\xff\xfb\x01");
const QByteArray wontEcho = QByteArrayLiteral("\xff\xfc\x01");
const QByteArray goAhead = QByteArrayLiteral("\xff\xf9");

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// The demo server as a child process, stopped when the test ends.
class DemoServerProcess {
public:
    DemoServerProcess()
        : m_port(freePort())
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(QUORLAN_DEMO_SERVER_PATH),
                        {QStringLiteral("--port"), QString::number(m_port)});
    }

    ~DemoServerProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(patienceMs))
            m_process.kill();
    }

    DemoServerProcess(const DemoServerProcess&) = delete;
    DemoServerProcess& operator=(const DemoServerProcess&) = delete;

    // Connects once the server listens; it needs a moment to start.
    std::unique_ptr<QTcpSocket> connectClient()
    {
        const QDeadlineTimer deadline(patienceMs);
        while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, m_port);
            if (socket->waitForConnected(1000))
                return socket;
            QThread::msleep(100);
        }
        return nullptr;
    }

private:
    quint16 m_port;
    QProcess m_process;
};

// Reads until needle arrives; returns everything up to and including it and keeps the rest.
class Reader {
public:
    explicit Reader(QTcpSocket& socket)
        : m_socket(socket)
    {}

    QByteArray until(const QByteArray& needle)
    {
        const QDeadlineTimer deadline(patienceMs);
        qsizetype at = -1;
        while ((at = m_buffer.indexOf(needle)) < 0 && !deadline.hasExpired()) {
            if (!m_socket.waitForReadyRead(100) &&
                m_socket.state() != QAbstractSocket::ConnectedState)
                break;
            m_buffer += m_socket.readAll();
        }
        if (at < 0)
            return {};
        const QByteArray upTo = m_buffer.left(at + needle.size());
        m_buffer.remove(0, upTo.size());
        return upTo;
    }

    QByteArray first(qsizetype count)
    {
        const QDeadlineTimer deadline(patienceMs);
        while (m_buffer.size() < count && !deadline.hasExpired())
            if (m_socket.waitForReadyRead(100))
                m_buffer += m_socket.readAll();
        return m_buffer.left(count);
    }

private:
    QTcpSocket& m_socket;
    QByteArray m_buffer;
};

void logIn(QTcpSocket& socket, Reader& reader, const QByteArray& name)
{
    ASSERT_FALSE(reader.until("By what name are you known? " + goAhead).isEmpty());
    socket.write(name + "\r\n");
    ASSERT_FALSE(reader.until("Password: " + goAhead).isEmpty());
    socket.write("anything\r\n");
    ASSERT_FALSE(reader.until(goAhead).isEmpty());
}

TEST(DemoServer, NegotiatesLogsInShowsRoomsFloodsAndSaysGoodbye)
{
    DemoServerProcess server;
    const std::unique_ptr<QTcpSocket> socket = server.connectClient();
    ASSERT_TRUE(socket);
    Reader reader(*socket);

    EXPECT_EQ(reader.first(3), doTerminalType);
    const QByteArray greeting = reader.until("By what name are you known? " + goAhead);
    EXPECT_TRUE(greeting.contains("\x1b[38;2;")) << "true colour in the banner";
    EXPECT_TRUE(greeting.contains("\x1b[38;5;")) << "256 colours in the banner";
    EXPECT_TRUE(greeting.contains("\x1b[1;33m")) << "16 colours in the banner";

    socket->write(willTerminalType);
    EXPECT_FALSE(reader.until(sendTerminalType).isEmpty());
    socket->write(QByteArrayLiteral("\xff\xfa\x18\x00quorlan-test\xff\xf0") + "Tester\r\n");

    const QByteArray passwordPrompt = reader.until("Password: " + goAhead);
    EXPECT_TRUE(passwordPrompt.contains(willEcho + "Password: ")) << passwordPrompt.toStdString();
    socket->write("hunter2\r\n");
    const QByteArray welcome = reader.until(goAhead);
    EXPECT_TRUE(welcome.startsWith(wontEcho)) << welcome.toStdString();
    EXPECT_TRUE(welcome.contains("Welcome, Tester!")) << welcome.toStdString();

    socket->write("look\n"); // a bare LF ends a line too
    const QByteArray room = reader.until(goAhead);
    EXPECT_TRUE(room.contains("Lantern Square")) << room.toStdString();
    EXPECT_TRUE(room.contains("Exits: east, north, south")) << room.toStdString();

    socket->write("north\r\nwho\r\n");
    EXPECT_TRUE(reader.until(goAhead).contains("The Old Library"));
    EXPECT_TRUE(reader.until(goAhead).contains("Tester (quorlan-test) - The Old Library"));

    socket->write("flood 50 --split\r\n");
    const QByteArray done = "Flood done: 50 lines.\r\n";
    const QByteArray flood = reader.until(done);
    ASSERT_FALSE(flood.isEmpty());
    const QByteArray lines = flood.left(flood.size() - done.size());
    EXPECT_EQ(lines.count("\r\n"), 50);
    EXPECT_TRUE(lines.endsWith("\r\n"));
    EXPECT_FALSE(lines.contains("\r\n\r\n")) << "no empty lines in the flood";
    EXPECT_FALSE(reader.until(goAhead).isEmpty());

    socket->write("quit\r\n");
    EXPECT_TRUE(reader.until("\r\n").contains("Farewell"));
    const QDeadlineTimer deadline(patienceMs);
    while (socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        socket->waitForReadyRead(100);
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
}

// A client answers what it read last (here the telnet reply to a negotiation) after the server
// said goodbye; the server still ends the connection in order, so the client reads the farewell
// and an end, not a reset.
TEST(DemoServer, QuitEndsInOrderWhenTheClientStillAnswers)
{
    DemoServerProcess server;
    const std::unique_ptr<QTcpSocket> socket = server.connectClient();
    ASSERT_TRUE(socket);
    Reader reader(*socket);
    logIn(*socket, reader, "tester");

    socket->write("quit\r\n");
    ASSERT_TRUE(reader.until("\r\n").contains("Farewell"));
    socket->write(QByteArrayLiteral("\xff\xfe\x01")); // IAC DONT ECHO
    ASSERT_TRUE(socket->waitForBytesWritten(patienceMs));
    QThread::msleep(300); // long enough for a reset to have arrived

    const int descriptor = static_cast<int>(socket->socketDescriptor());
    pollfd readable{descriptor, POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, patienceMs), 1);
    char byte = 0;
    errno = 0;
    EXPECT_EQ(::recv(descriptor, &byte, 1, MSG_DONTWAIT), 0) << std::strerror(errno);
}

TEST(DemoServer, PlayersInTheSameRoomHearEachOther)
{
    DemoServerProcess server;
    const std::unique_ptr<QTcpSocket> alice = server.connectClient();
    const std::unique_ptr<QTcpSocket> bob = server.connectClient();
    ASSERT_TRUE(alice && bob);
    Reader aliceReader(*alice);
    Reader bobReader(*bob);
    logIn(*alice, aliceReader, "alice");
    logIn(*bob, bobReader, "bob");

    bob->write("say hello \xff\xff there\r\n"); // IAC IAC is a literal byte, not a command
    EXPECT_FALSE(bobReader.until("You say, \"hello").isEmpty());
    EXPECT_FALSE(aliceReader.until("Bob says, \"hello").isEmpty());
}

} // namespace
