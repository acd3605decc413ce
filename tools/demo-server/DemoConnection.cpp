/*
 * Drives one telnet player from connection to disconnect. Socket bytes pass through TelnetInput:
 * the negotiation commands it extracts go to answerNegotiation, and the typed bytes are collected
 * into lines. Each line is handled according to the stage, which moves from Name to Password to
 * Playing and finally to Leaving. All output goes through send, and messages for other players go
 * through DemoServer::tellRoom. A flood writes in batches that reschedule themselves, pausing on a
 * large write backlog until bytesWritten resumes it, while quitting drains the output, half-closes
 * the socket and aborts it after lingerTime.
 */
#include "DemoConnection.h"

#include "DemoServer.h"
#include "DemoText.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <utility>

#include <sys/socket.h>

namespace {

// Upper bound on N for the flood command; larger counts get the usage message.
constexpr qint64 maximumFloodLines = 1'000'000;
// Lines written per pass of continueFlood before it yields to the event loop, so other players are
// still served during a flood.
constexpr int floodBatchLines = 256;
// Beyond this much unsent output the flood waits for the socket, so a slow client does not make
// the server buffer the whole flood in memory.
constexpr qint64 floodBacklogBytes = 1 << 20;
// Longest line kept; further bytes up to the next LF are dropped rather than starting a new line.
constexpr int maximumLineBytes = 4096;
// How long a leaving client has to close its side.
constexpr std::chrono::seconds lingerTime{5};

// Builds a three-byte negotiation: IAC, then the verb, then the option.
QByteArray telnet(quint8 verb, quint8 option)
{
    QByteArray command(1, static_cast<char>(TelnetInput::iac));
    command.append(static_cast<char>(verb));
    command.append(static_cast<char>(option));
    return command;
}

// Sent after every prompt, since a prompt has no line end to mark that the server now waits for
// input.
const QByteArray goAhead = QByteArrayLiteral("\xff\xf9");

QByteArray utf8Line(const QString& text)
{
    return text.toUtf8() + "\r\n";
}

} // namespace

DemoConnection::DemoConnection(QTcpSocket* socket, DemoServer& server)
    : QObject(&server)
    , m_socket(socket)
    , m_server(server)
    , m_room(server.world().startRoom())
{
    // With the socket as its child, the socket is destroyed with this connection, and this
    // connection is itself a child of the server, which is how DemoServer::players finds it.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &DemoConnection::readInput);
    connect(m_socket, &QTcpSocket::disconnected, this, &DemoConnection::leave);
    // While leaving, each written chunk retries the half-close until nothing is left to write.
    // Otherwise, a flood paused on its backlog resumes; the flag is cleared first, so only one
    // resumption runs per pause.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_stage == Stage::Leaving)
            shutDownOutputWhenWritten();
        else if (std::exchange(m_floodWaitsForSocket, false))
            continueFlood();
    });

    // Asks for the terminal type at once; a WILL reply leads to the subnegotiation in
    // answerNegotiation, and the reported name then shows in who.
    send(telnet(TelnetInput::doCommand, TelnetInput::terminalType));
    send(DemoText::banner());
    askName();
}

void DemoConnection::notify(const QByteArray& text)
{
    send("\r\n" + text);
    // During a flood no prompt is sent here, because continueFlood sends its own when it finishes.
    if (!isFlooding())
        sendPrompt();
}

void DemoConnection::readInput()
{
    // Whatever a leaving client still sends (telnet answers to the last negotiation) is read and
    // dropped: unread bytes at the close would make it a reset.
    if (m_stage == Stage::Leaving) {
        m_socket->readAll();
        return;
    }
    // feed keeps its state across reads, so a command split over two packets still parses.
    // Commands are answered before any typed data is handled.
    const QByteArray data = m_telnet.feed(m_socket->readAll());
    for (const TelnetInput::Command& command : m_telnet.takeCommands())
        answerNegotiation(command);

    for (const char byte : data) {
        // A quit line stops the loop, so any later lines in the same read are ignored.
        if (m_stage == Stage::Leaving)
            return;
        if (byte == '\n') {
            // Lines end in CR LF or a bare LF; a telnet CR is followed by LF or NUL.
            while (m_pendingLine.endsWith('\r'))
                m_pendingLine.chop(1);
            // Surrounding whitespace is trimmed, so a line of only spaces arrives as an empty
            // line.
            const QString line = QString::fromUtf8(m_pendingLine).trimmed();
            m_pendingLine.clear();
            handleLine(line);
        } else if (byte != '\0' && m_pendingLine.size() < maximumLineBytes) {
            m_pendingLine.append(byte);
        }
    }
}

void DemoConnection::answerNegotiation(const TelnetInput::Command& command)
{
    const quint8 option = command.option;
    // A WILL is refused with DONT, except WILL TERMINAL-TYPE, which is accepted by asking for the
    // value.
    if (command.verb == TelnetInput::will) {
        if (option == TelnetInput::terminalType)
            send(QByteArrayLiteral("\xff\xfa\x18\x01\xff\xf0")); // IAC SB TERMINAL-TYPE SEND IAC SE
        else
            send(telnet(TelnetInput::dont, option));
    } else if (command.verb == TelnetInput::doCommand && option != TelnetInput::echo) {
        // Echo is ours to offer at the password prompt; everything else we do not do.
        send(telnet(TelnetInput::wont, option));
    } else if (command.verb == TelnetInput::sb && option == TelnetInput::terminalType &&
               command.payload.startsWith('\0')) {
        // The reply's payload starts with a zero byte (IS), and the rest is the terminal's name;
        // other payloads are ignored.
        m_terminalType = QString::fromLatin1(command.payload.mid(1));
    }
}

void DemoConnection::handleLine(const QString& line)
{
    switch (m_stage) {
    case Stage::Name: {
        // Only ASCII letters, 2 to 16 of them, checked on the already-trimmed line.
        static const QRegularExpression validName(QStringLiteral("^[A-Za-z]{2,16}$"));
        if (!validName.match(line).hasMatch()) {
            send("Names are 2 to 16 letters, please.\r\n");
            askName();
            return;
        }
        // Case is normalised: "aLiCe" becomes "Alice".
        m_name = line.left(1).toUpper() + line.mid(1).toLower();
        m_stage = Stage::Password;
        // WILL ECHO makes the client stop echoing locally, so the password is not shown; the WONT
        // ECHO below hands echo back.
        send(telnet(TelnetInput::will, TelnetInput::echo) + "Password: " + goAhead);
        return;
    }
    case Stage::Password:
        // Any password will do; the demo only shows the client hiding what is typed.
        m_stage = Stage::Playing;
        send(telnet(TelnetInput::wont, TelnetInput::echo) + "\r\n");
        send(utf8Line(QStringLiteral("\x1b[1;32mWelcome, %1!\x1b[0m Type \x1b[1mhelp\x1b[0m for "
                                     "the commands.")
                          .arg(m_name)));
        // The stage is already Playing, so players() includes this connection, and passing this as
        // the exception keeps it from hearing its own arrival.
        m_server.tellRoom(
            m_room, utf8Line(QStringLiteral("%1 appears in a puff of smoke.").arg(m_name)), this);
        look();
        sendPrompt();
        return;
    case Stage::Playing:
        handleCommand(line);
        return;
    case Stage::Leaving:
        return;
    }
}

void DemoConnection::handleCommand(const QString& line)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    const QString verb = words.isEmpty() ? QString() : words.first().toLower();
    // rest is everything after the first space. For a bare "say", indexOf gives -1, so mid(0)
    // makes rest the whole word "say", which is why say checks the word count below.
    const QString rest = line.mid(line.indexOf(u' ') + 1).trimmed();

    if (verb.isEmpty()) {
        // Just a fresh prompt.
    } else if (verb == u"look" || verb == u"l") {
        look();
    } else if (verb == u"say" || verb.startsWith(u'\'')) {
        // "say" needs a second word or it passes empty text; "'hi there" passes the line minus its
        // apostrophe, "hi there".
        say(verb == u"say" ? (words.size() > 1 ? rest : QString()) : line.mid(1).trimmed());
    } else if (verb == u"who") {
        who();
    } else if (verb == u"help") {
        help();
    } else if (verb == u"colors" || verb == u"colours") {
        send(DemoText::colourChart());
    } else if (verb == u"quit") {
        quit();
        // No prompt follows, because output is being closed.
        return;
    } else if (verb == u"flood") {
        startFlood(words);
        return; // the flood sends its prompt when it is done
    } else if (verb == u"go" && words.size() > 1) {
        move(DemoWorld::direction(words.at(1)));
    } else if (const QString direction = DemoWorld::direction(verb); !direction.isEmpty()) {
        move(direction);
    } else {
        send("Huh? Type \x1b[1mhelp\x1b[0m for the commands.\r\n");
    }
    sendPrompt();
}

void DemoConnection::send(const QByteArray& bytes)
{
    // Writes after a disconnect or after the half-close are dropped without notice.
    if (m_socket->state() == QAbstractSocket::ConnectedState && !m_outputShutDown)
        m_socket->write(bytes);
}

void DemoConnection::sendPrompt()
{
    send("\x1b[1;34m>\x1b[0m " + goAhead);
}

void DemoConnection::askName()
{
    send("By what name are you known? " + goAhead);
}

void DemoConnection::look()
{
    // Exits are listed in QMap key order, which is alphabetical, followed by every other playing
    // player in the same room.
    const DemoWorld::Room& room = m_server.world().room(m_room);
    QByteArray out =
        "\x1b[1;36m" + room.name.toUtf8() + "\x1b[0m\r\n" + room.description.toUtf8() + "\r\n" +
        "\x1b[32mExits: " + room.exits.keys().join(QStringLiteral(", ")).toUtf8() + "\x1b[0m\r\n";
    for (const DemoConnection* other : m_server.players())
        if (other != this && other->room() == m_room)
            out += "\x1b[33m" + other->name().toUtf8() + " is here.\x1b[0m\r\n";
    send(out);
}

void DemoConnection::move(const QString& direction)
{
    const DemoWorld::Room& here = m_server.world().room(m_room);
    // An empty direction comes from an unknown word given to go.
    if (direction.isEmpty() || !here.exits.contains(direction)) {
        send("You cannot go that way.\r\n");
        return;
    }
    // The old room is told before m_room changes and the new room after, so each room hears only
    // its own message.
    m_server.tellRoom(m_room, utf8Line(QStringLiteral("%1 leaves %2.").arg(m_name, direction)),
                      this);
    m_room = here.exits.value(direction);
    m_server.tellRoom(m_room, utf8Line(QStringLiteral("%1 arrives.").arg(m_name)), this);
    look();
}

void DemoConnection::say(const QString& text)
{
    if (text.isEmpty()) {
        send("Say what?\r\n");
        return;
    }
    // The speaker gets their own line directly, since tellRoom leaves them out.
    send(utf8Line(QStringLiteral("\x1b[35mYou say, \"%1\"\x1b[0m").arg(text)));
    m_server.tellRoom(
        m_room, utf8Line(QStringLiteral("\x1b[35m%1 says, \"%2\"\x1b[0m").arg(m_name, text)), this);
}

void DemoConnection::who()
{
    QByteArray out = "\x1b[1mPlayers in the demo world:\x1b[0m\r\n";
    // Every playing player is listed, this one included; a terminal type is shown only if the
    // client reported one.
    for (const DemoConnection* player : m_server.players()) {
        const QString terminal = player->terminalType().isEmpty()
                                     ? QString()
                                     : QStringLiteral(" (%1)").arg(player->terminalType());
        out += utf8Line(
            QStringLiteral("  %1%2 - %3")
                .arg(player->name(), terminal, m_server.world().room(player->room()).name));
    }
    send(out);
}

void DemoConnection::help()
{
    send("\x1b[1mCommands:\x1b[0m\r\n"
         "  look                 describe the room\r\n"
         "  north, south, ...    walk (n, s, e, w, u, d)\r\n"
         "  say <text>           speak to the room (or 'text)\r\n"
         "  who                  list the players\r\n"
         "  colors               show a colour chart\r\n"
         "  flood N [--split]    send N lines of spam (--split cuts some lines across writes)\r\n"
         "  quit                 leave\r\n");
}

void DemoConnection::quit()
{
    send("\x1b[1;33mFarewell, and may your lanterns never gutter.\x1b[0m\r\n");
    m_server.tellRoom(m_room, utf8Line(QStringLiteral("%1 fades away.").arg(m_name)), this);
    // Setting m_floodEnd to m_floodNext and dropping the tail makes isFlooding false, so a running
    // flood writes nothing after the farewell.
    m_stage = Stage::Leaving;
    m_floodEnd = m_floodNext;
    m_floodTail.clear();
    // This usually returns early, because the farewell is still queued; the bytesWritten handler
    // calls it again until the queue is empty.
    shutDownOutputWhenWritten();
}

// A client answers the last negotiation after it has read it, so closing the socket outright
// would meet those answers with a reset, and a reset can take the farewell with it. Only our
// direction is closed, once everything is out; the connection ends when the client closes its
// side, or after a while if it never does.
void DemoConnection::shutDownOutputWhenWritten()
{
    // Runs at most once; once m_outputShutDown is set, send also stops writing.
    if (m_outputShutDown || m_socket->bytesToWrite() > 0)
        return;
    // SHUT_WR closes only the sending direction, so the client can still send its last answers,
    // which readInput reads and drops.
    m_outputShutDown = true;
    ::shutdown(static_cast<int>(m_socket->socketDescriptor()), SHUT_WR);
    // After lingerTime the socket is aborted, whether or not the client has closed its side.
    QTimer::singleShot(lingerTime, this, [this] { m_socket->abort(); });
}

void DemoConnection::startFlood(const QStringList& words)
{
    bool ok = false;
    // toLongLong leaves ok false for a missing or non-numeric N; for example, "flood 10 --split"
    // gives a count of 10 and a split flood.
    const qint64 count = words.size() > 1 ? words.at(1).toLongLong(&ok) : 0;
    if (!ok || count < 1 || count > maximumFloodLines ||
        (words.size() > 2 && words.at(2) != u"--split") || words.size() > 3) {
        send(QByteArray("Usage: flood N [--split], with N from 1 to ") +
             QByteArray::number(maximumFloodLines) + ".\r\n");
        sendPrompt();
        return;
    }
    // A second flood is refused without a prompt, because the running flood sends one when it
    // finishes.
    if (isFlooding()) {
        send("A flood is already running.\r\n");
        return;
    }
    m_floodNext = 0;
    m_floodEnd = count;
    m_floodSplit = words.size() > 2;
    // Sending starts at once, and continueFlood reschedules itself until every line is out.
    continueFlood();
}

void DemoConnection::continueFlood()
{
    // The second half of a split line goes first, one pass after its first half.
    if (!m_floodTail.isEmpty())
        send(std::exchange(m_floodTail, {}));

    for (int batch = 0; batch < floodBatchLines && m_floodNext < m_floodEnd; ++batch) {
        // Checked before each line: with over 1 MiB unsent, the pass stops, and the bytesWritten
        // handler resumes it.
        if (m_socket->bytesToWrite() > floodBacklogBytes) {
            m_floodWaitsForSocket = true; // bytesWritten brings us back
            return;
        }
        const QByteArray line = DemoText::floodLine(m_floodNext++);
        // m_floodNext has already been incremented, so the split lines are those numbered 2, 9, 16
        // and so on: every seventh, starting at 2.
        if (m_floodSplit && m_floodNext % 7 == 3) {
            // Half a line goes out on its own, so the client sees it cut across two reads.
            const qsizetype half = line.size() / 2;
            send(line.left(half));
            m_floodTail = line.mid(half);
            // flush pushes the half line out now, so it travels on its own before the tail follows
            // in the next pass.
            m_socket->flush();
            break;
        }
        send(line);
    }

    // A zero-delay timer lets the event loop run between passes; when the backlog check returned
    // above, no timer is set, and bytesWritten resumes the flood instead.
    if (isFlooding()) {
        QTimer::singleShot(0, this, &DemoConnection::continueFlood);
        return;
    }
    // After a quit the flood was cut short, and no summary is sent.
    if (m_stage == Stage::Playing) {
        send("Flood done: " + QByteArray::number(m_floodEnd) + " lines.\r\n");
        sendPrompt();
    }
}

void DemoConnection::leave()
{
    // Only players who finished logging in are announced as gone.
    if (m_stage == Stage::Playing)
        m_server.tellRoom(m_room, utf8Line(QStringLiteral("%1 has lost the thread.").arg(m_name)),
                          this);
    m_stage = Stage::Leaving;
    // deleteLater is used because this runs inside the socket's own signal; the socket, as a
    // child, is deleted along with this object.
    deleteLater();
}
