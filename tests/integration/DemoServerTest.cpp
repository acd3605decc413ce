/*
 * Runs the demo server as a child process on a free local port and drives it over raw TCP sockets,
 * checking negotiation, log-in, room output, a flood, chat between two players and the goodbye;
 * one test instead drives the command-line client against it. DemoServerProcess starts and stops
 * the server and hands out connected sockets. Reader collects the bytes of one socket and cuts
 * them at a marker, so each test alternates writing a command with waiting for the prompt end that
 * follows it. Every wait is bounded by patienceMs.
 */
#include "QtPrinters.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Generous limits so a busy machine never fails the test; they only stop a hang.
constexpr int patienceMs = 20000;

// The negotiation messages, compared byte for byte with what arrives or written as the test's
// replies.
const QByteArray doTerminalType = QByteArrayLiteral("\xff\xfd\x18");
const QByteArray willTerminalType = QByteArrayLiteral("\xff\xfb\x18");
const QByteArray sendTerminalType = QByteArrayLiteral("\xff\xfa\x18\x01\xff\xf0");
const QByteArray willEcho = QByteArrayLiteral("\xff\xfb\x01");
const QByteArray wontEcho = QByteArrayLiteral("\xff\xfc\x01");
const QByteArray goAhead = QByteArrayLiteral("\xff\xf9");

// Listening on port 0 lets the system choose an unused port; the probe closes on return, leaving
// that number for the server. Returns 0 if listening fails.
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
        // The server's error output goes to the test's own, so its diagnostics appear in the test
        // log.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The server is told the port, so the test knows where to connect without reading its
        // output.
        m_process.start(QStringLiteral(QUORLAN_DEMO_SERVER_PATH),
                        {QStringLiteral("--port"), QString::number(m_port)});
    }

    ~DemoServerProcess()
    {
        // The server first gets the chance to exit on its own; it is killed only if it is still
        // running after patienceMs.
        m_process.terminate();
        if (!m_process.waitForFinished(patienceMs))
            m_process.kill();
    }

    quint16 port() const { return m_port; }

    DemoServerProcess(const DemoServerProcess&) = delete;
    DemoServerProcess& operator=(const DemoServerProcess&) = delete;

    // Connects once the server listens; it needs a moment to start.
    std::unique_ptr<QTcpSocket> connectClient()
    {
        // Each attempt uses a fresh socket and waits up to a second, then pauses 100 ms; the loop
        // gives up at the deadline or as soon as the server has exited, returning nullptr, which
        // callers assert against.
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

    // Example: with "abc> xyz" buffered and needle "> ", it returns "abc> " and keeps "xyz" for
    // the next call. It returns empty at the deadline, or when no data came within 100 ms and the
    // socket is no longer connected; what was read stays buffered.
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

    // Unlike until, it removes nothing from the buffer, so a later until still sees these bytes;
    // it may return fewer than count at the deadline.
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

// A failed ASSERT here returns only from this helper, and the calling test then goes on.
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

    // The terminal type request comes before the banner; the banner carries colour escapes in
    // three depths.
    EXPECT_EQ(reader.first(3), doTerminalType);
    const QByteArray greeting = reader.until("By what name are you known? " + goAhead);
    EXPECT_TRUE(greeting.contains("\x1b[38;2;")) << "true colour in the banner";
    EXPECT_TRUE(greeting.contains("\x1b[38;5;")) << "256 colours in the banner";
    EXPECT_TRUE(greeting.contains("\x1b[1;33m")) << "16 colours in the banner";

    socket->write(willTerminalType);
    EXPECT_FALSE(reader.until(sendTerminalType).isEmpty());
    // The terminal type reply and the name go in one write; the type reappears in the who listing
    // below.
    socket->write(QByteArrayLiteral("\xff\xfa\x18\x00quorlan-test\xff\xf0") + "Tester\r\n");

    const QByteArray passwordPrompt = reader.until("Password: " + goAhead);
    // Echo is turned on just before the password prompt and off again at the start of the welcome.
    EXPECT_TRUE(passwordPrompt.contains(willEcho + "Password: ")) << passwordPrompt.toStdString();
    socket->write("hunter2\r\n");
    const QByteArray welcome = reader.until(goAhead);
    EXPECT_TRUE(welcome.startsWith(wontEcho)) << welcome.toStdString();
    EXPECT_TRUE(welcome.contains("Welcome, Tester!")) << welcome.toStdString();

    socket->write("look\n"); // a bare LF ends a line too
    const QByteArray room = reader.until(goAhead);
    EXPECT_TRUE(room.contains("Lantern Square")) << room.toStdString();
    EXPECT_TRUE(room.contains("Exits: east, north, south")) << room.toStdString();

    // Two commands in one write; each answer ends with its own go-ahead, so two until calls read
    // them in order.
    socket->write("north\r\nwho\r\n");
    EXPECT_TRUE(reader.until(goAhead).contains("The Old Library"));
    EXPECT_TRUE(reader.until(goAhead).contains("Tester (quorlan-test) - The Old Library"));

    socket->write("flood 50 --split\r\n");
    const QByteArray done = "Flood done: 50 lines.\r\n";
    const QByteArray flood = reader.until(done);
    ASSERT_FALSE(flood.isEmpty());
    // With the closing message stripped, exactly 50 lines remain, each ending in CR LF and none
    // empty.
    const QByteArray lines = flood.left(flood.size() - done.size());
    EXPECT_EQ(lines.count("\r\n"), 50);
    EXPECT_TRUE(lines.endsWith("\r\n"));
    EXPECT_FALSE(lines.contains("\r\n\r\n")) << "no empty lines in the flood";
    EXPECT_FALSE(reader.until(goAhead).isEmpty());

    socket->write("quit\r\n");
    EXPECT_TRUE(reader.until("\r\n").contains("Farewell"));
    // Waiting for data drives the socket, so it notices when the server closes the connection.
    const QDeadlineTimer deadline(patienceMs);
    while (socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        socket->waitForReadyRead(100);
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
}

// The headless client on the demo world, typing ahead as a script does: it answers the last
// negotiation after the server said goodbye, and the server still ends the connection in order,
// so the client shows the farewell and ends as a server close (0), not as a reset (1).
TEST(DemoServer, QuitEndsInOrderWhenTheClientStillAnswers)
{
    DemoServerProcess server;
    // The socket is dropped at once; it only shows that the server is listening before the client
    // starts.
    ASSERT_TRUE(server.connectClient()); // it listens
    QTemporaryDir folder;
    const QString world = folder.filePath(QStringLiteral("demo.world"));
    QFile demo(QStringLiteral(QUORLAN_SOURCE_DIR "/examples/demo.world"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    QFile file(world);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A copy of the example world, pointed at this server's port.
    file.write(
        demo.readAll().replace("127.0.0.1:4000", "127.0.0.1:" + QByteArray::number(server.port())));
    file.close();

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The client's configuration lookups land in the temporary folder.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(QUORLAN_CLI_PATH), {QStringLiteral("connect"), world});
    QByteArray out;
    const QDeadlineTimer deadline(patienceMs);
    // Waits for the name prompt, then sends all of the input at once and closes the input, as a
    // script would.
    while (!out.contains("By what name") && !deadline.hasExpired() &&
           cli.state() != QProcess::NotRunning)
        if (cli.waitForReadyRead(100))
            out += cli.readAllStandardOutput();
    cli.write("Tester\nlook\nquit\n");
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(patienceMs));
    out += cli.readAllStandardOutput();
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("Farewell")) << out.toStdString();
}

TEST(DemoServer, PlayersInTheSameRoomHearEachOther)
{
    DemoServerProcess server;
    const std::unique_ptr<QTcpSocket> alice = server.connectClient();
    // Both players log in before either speaks, so bob's words reach alice.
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
