#include "worldDocument/connection/SessionWorker.h"

#include "worldDocument/connection/OutgoingCommand.h"

#include <QNetworkProxy>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/types.h>

#include <utility>

namespace {

const QString closedByTheServer = QStringLiteral("closed by the server");
const QString resetByTheServer = QStringLiteral("connection reset by the server");

QString hostNotFound(const ConnectionSettings& settings)
{
    return QStringLiteral("host not found: ") + settings.host;
}

QString connectionFailed(const ConnectionSettings& settings, const QString& error)
{
    return QStringLiteral("connection to %1 failed: %2").arg(settings.address(), error);
}

// What the user is told of a socket that failed; Qt's own text only where nothing plainer fits.
QString reasonFor(const QTcpSocket& socket, const ConnectionSettings& settings)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("connection refused by ") + settings.address();
    case QAbstractSocket::HostNotFoundError:
        return hostNotFound(settings);
    case QAbstractSocket::RemoteHostClosedError:
        return resetByTheServer;
    default:
        return connectionFailed(settings, socket.errorString());
    }
}

} // namespace

SessionWorker::SessionWorker(Reports reports, Shared& shared)
    : m_reports(std::move(reports))
    , m_shared(shared)
    , m_holdTimer(this)
    , m_readBuffer(readSize, Qt::Uninitialized)
{
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(holdTime);
    connect(&m_holdTimer, &QTimer::timeout, this, &SessionWorker::holdExpired);
    m_passes.setStopCheck([this] { return stopRequested(); });
}

SessionWorker::~SessionWorker() = default;

void SessionWorker::open(int connection, const ConnectionSettings& settings, const Logger& logger)
{
    close();
    m_connection = connection;
    m_settings = settings;
    m_logger = logger;
    m_parser.emplace(this, Logger(QStringLiteral("TelnetParser")));
    m_decoder = Utf8StreamDecoder();
    m_escapes.clear();
    m_cutter = LineCutter();
    m_didStartupCmd = false;
    m_finished = false;
    m_heldLineEndedWithCR = false;

    // Looking such a name up would only ask a name server, maybe far away, for an answer known
    // here.
    if (settings.hostNeverResolves()) {
        m_logger.info(QStringLiteral("stream error: host not found"));
        std::vector<SessionEvent> events;
        endConnection({ConnectionEnd::streamError, hostNotFound(settings)}, events, false);
        return;
    }

    m_socket = new QTcpSocket(this);
    // A game connection goes straight to the server, never through a desktop's web proxy.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_logger.info(QStringLiteral("open completed"));
        writeGathered();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &SessionWorker::readAvailable);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &SessionWorker::sendingProgressed);
    connect(m_socket, &QTcpSocket::disconnected, this, &SessionWorker::socketDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SessionWorker::socketFailed);
    // Unbuffered: the worker reads the socket itself, so that it sees how the connection ended
    // (Qt reports an orderly end and a reset alike) and so that nothing is read while it holds
    // the server back.
    m_socket->connectToHost(settings.host, static_cast<quint16>(settings.port),
                            QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void SessionWorker::close()
{
    m_holdTimer.stop();
    m_parser.reset();
    m_escapes.clear();
    m_cutter = LineCutter();
    m_readPaused = false;
    m_gathered.resize(0); // for a connection that never came up
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    m_shared.unsentBytes.store(0, std::memory_order_relaxed);
    noticeDrainIfWanted();
    if (!socket)
        return;
    socket->disconnect(this);
    // Commands written just before the close still reach the server; the socket goes once they
    // are out (at once when nothing is pending or the connection never came up).
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void SessionWorker::setUniversalTriggers(std::shared_ptr<const TriggerSnapshot> snapshot)
{
    m_passes.setUniversal(std::move(snapshot));
}

void SessionWorker::setWorldTriggers(std::shared_ptr<const TriggerSnapshot> snapshot)
{
    m_passes.setWorld(std::move(snapshot));
}

void SessionWorker::sendBytes(const QByteArray& bytes)
{
    if (!m_socket || bytes.isEmpty())
        return;
    // While a read is taken in, its replies are gathered and written in one go when it is done.
    // Until the connection is up they wait too: the socket writes unbuffered, so it would drop
    // them.
    if (m_gatheringWrites || !isConnected()) {
        m_gathered += bytes;
        return;
    }
    write(bytes);
}

// The socket buffers what the network does not take at once and writes it in order.
void SessionWorker::write(const QByteArray& bytes)
{
    m_socket->write(bytes);
    m_shared.unsentBytes.store(m_socket->bytesToWrite(), std::memory_order_relaxed);
}

void SessionWorker::writeGathered()
{
    m_gatheringWrites = false;
    if (m_gathered.isEmpty() || !isConnected())
        return;
    write(m_gathered);
    m_gathered.resize(0);
}

bool SessionWorker::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

qint64 SessionWorker::unsentBytes() const
{
    return (m_socket ? m_socket->bytesToWrite() : 0) + m_gathered.size();
}

void SessionWorker::eventsDelivered()
{
    --m_eventsInFlight;
    if (m_readPaused && mayRead()) {
        m_readPaused = false;
        readAvailable();
    }
}

void SessionWorker::noticeWhenSendingDrains()
{
    m_drainNoticeWanted = true;
    noticeDrainIfWanted();
}

// The session closed this connection: what is left of its work is dropped.
bool SessionWorker::stopRequested() const
{
    return m_shared.closedConnection.load(std::memory_order_relaxed) >= m_connection;
}

// Reading waits while the main thread is behind, and while the server does not take what is
// written to it.
bool SessionWorker::mayRead() const
{
    return m_eventsInFlight < maxEventsInFlight && unsentBytes() <= maxUnsentBytes;
}

void SessionWorker::readAvailable()
{
    if (!m_socket || m_finished || stopRequested())
        return;
    if (!mayRead()) {
        m_readPaused = true;
        return;
    }
    drain();
}

void SessionWorker::drain()
{
    m_gatheringWrites = true;
    takeIn();
    writeGathered();
}

void SessionWorker::takeIn()
{
    m_data.resize(0);
    m_promptEnds.clear();
    std::optional<Ending> end;
    qint64 taken = 0;
    bool readAnything = false;
    while (taken < drainSize && unsentBytes() <= maxUnsentBytes) {
        qint64 count = 0;
        if (receive(count, end) != Received::data)
            break;
        take(count);
        taken += count;
        readAnything = true;
    }
    if (!end) {
        // Qt watches the socket again only once it has been read through Qt; whatever this read
        // returns is taken like the rest. An end found here (it came in the last instant) cannot
        // be told from a reset any more: the socket is closed already.
        const qint64 count = m_socket->read(m_readBuffer.data(), readSize);
        if (count > 0) {
            take(count);
            readAnything = true;
        } else if (count < 0) {
            end = Ending{ConnectionEnd::endEncountered, closedByTheServer};
        }
    }
    if (!readAnything && !end)
        return;

    std::vector<SessionEvent> events;
    processData(events);
    if (end)
        endConnection(*end, events, readAnything);
    else
        report(std::move(events));
}

// Reads from the socket itself rather than through Qt, which reports a reset as an end.
SessionWorker::Received SessionWorker::receive(qint64& count, std::optional<Ending>& end)
{
    const qintptr descriptor = m_socket->socketDescriptor();
    if (descriptor < 0)
        return Received::nothing;
    ssize_t result = 0;
    do {
        result = ::recv(static_cast<int>(descriptor), m_readBuffer.data(),
                        static_cast<size_t>(readSize), MSG_DONTWAIT);
    } while (result < 0 && errno == EINTR);
    if (result > 0) {
        count = result;
        return Received::data;
    }
    if (result == 0) {
        end = Ending{ConnectionEnd::endEncountered, closedByTheServer};
        return Received::end;
    }
    const int failure = errno;
    if (failure == EAGAIN || failure == EWOULDBLOCK)
        return Received::nothing;
    const QString error = QString::fromLocal8Bit(std::strerror(failure));
    m_logger.info(QStringLiteral("stream error: ") + error);
    end = Ending{ConnectionEnd::streamError,
                 failure == ECONNRESET ? resetByTheServer : connectionFailed(m_settings, error)};
    return Received::end;
}

void SessionWorker::take(qint64 count)
{
    // Bytes read after the close (no parser) are dropped.
    if (m_parser)
        m_parser->filterBytes(QByteArrayView(m_readBuffer.constData(), count), m_data,
                              m_promptEnds);
}

// The data of one drain, in pieces at each prompt end the parser marked.
void SessionWorker::processData(std::vector<SessionEvent>& events)
{
    qsizetype from = 0;
    for (const qsizetype promptEnd : m_promptEnds) {
        processText(m_decoder.decode(QByteArrayView(m_data).sliced(from, promptEnd - from)),
                    events);
        showHeldLine(events);
        from = promptEnd;
    }
    if (from < m_data.size())
        processText(m_decoder.decode(QByteArrayView(m_data).sliced(from)), events);
}

void SessionWorker::processText(QString text, std::vector<SessionEvent>& events)
{
    // A character or an escape sequence cut off at the end waits for its rest.
    text = m_escapes.pass(std::move(text));
    if (text.isEmpty() || stopRequested())
        return;
    m_cutter.cut(text, m_cut);
    if (m_cut.lineEndRest && m_heldLineEndedWithCR)
        events.emplace_back(LineEndRest{});
    for (QString& line : m_cut.lines) {
        if (stopRequested())
            return;
        showLine(std::move(line), events);
    }
    if (!m_cut.lines.empty())
        sendLogonCommandOnce(events);

    if (m_cutter.heldSize() > longestHeldLine) {
        showHeldLine(events);
    } else if (!m_cutter.holdsLine()) {
        m_holdTimer.stop();
    } else if (!m_cut.lines.empty() || (!m_holdTimer.isActive() && !m_holdRanOut)) {
        // A line begun in this text waits its own time.
        m_holdTimer.start();
    }
}

void SessionWorker::showLine(QString line, std::vector<SessionEvent>& events)
{
    TriggerPasses::ServerLine shown = m_passes.processServerLine(std::move(line));
    // The passes gave up half way: the line is dropped with the rest of the connection's work.
    if (stopRequested())
        return;
    if (!shown.text.isEmpty())
        events.emplace_back(PrintText{std::move(shown.text)});
    perform(shown.effects, events);
}

// The held line is shown as it stands: a prompt, or a line whose end is late.
void SessionWorker::showHeldLine(std::vector<SessionEvent>& events)
{
    m_holdTimer.stop();
    if (!m_cutter.holdsLine() || stopRequested())
        return;
    TriggerPasses::ServerLine shown = m_passes.processServerLine(m_cutter.takeHeldLine());
    if (stopRequested())
        return;
    // A gagged line takes the LF of its CR LF with it.
    m_heldLineEndedWithCR = shown.text.endsWith(u'\r');
    if (!shown.text.isEmpty())
        events.emplace_back(PrintText{std::move(shown.text)});
    perform(shown.effects, events);
    sendLogonCommandOnce(events);
}

void SessionWorker::holdExpired()
{
    if (!m_socket || m_finished || stopRequested())
        return;
    // What has arrived already may complete the line.
    m_holdRanOut = true;
    readAvailable();
    m_holdRanOut = false;
    if (!m_socket || m_finished || m_holdTimer.isActive())
        return;
    // While the worker holds back its own reading, the rest of the line may be waiting unread,
    // and the text before the line is not shown yet either: the line waits with them, and is
    // looked at again.
    if (m_readPaused) {
        if (m_cutter.holdsLine())
            m_holdTimer.start();
        return;
    }
    std::vector<SessionEvent> events;
    showHeldLine(events);
    if (!events.empty())
        report(std::move(events));
}

void SessionWorker::report(std::vector<SessionEvent> events)
{
    ++m_eventsInFlight;
    m_reports.events(m_connection, std::move(events));
}

void SessionWorker::perform(const std::vector<TriggerEffect>& effects,
                            std::vector<SessionEvent>& events)
{
    for (const TriggerEffect& effect : effects) {
        if (const auto* reply = std::get_if<SendReply>(&effect))
            sendCommand(reply->text, events);
        else
            events.emplace_back(std::get<AudioCue>(effect));
    }
}

void SessionWorker::sendCommand(const QString& text, std::vector<SessionEvent>& events)
{
    OutgoingCommand command = OutgoingCommand::of(text, m_settings.flags);
    if (command.isDumpRequest) {
        events.emplace_back(DumpOutput{});
        return;
    }
    if (command.echo)
        events.emplace_back(PrintText{std::move(*command.echo)});
    sendBytes(command.bytes);
}

// The log-on command follows the first text the server sends on a connection, once that text
// has been shown and its triggers have acted, and never before.
void SessionWorker::sendLogonCommandOnce(std::vector<SessionEvent>& events)
{
    if (m_didStartupCmd)
        return;
    m_didStartupCmd = true;
    if (!m_settings.logonCmd.isEmpty())
        sendCommand(m_settings.logonCmd, events);
}

void SessionWorker::sendingProgressed()
{
    if (!m_socket)
        return;
    m_shared.unsentBytes.store(m_socket->bytesToWrite(), std::memory_order_relaxed);
    if (m_readPaused && mayRead()) {
        m_readPaused = false;
        readAvailable();
    }
    noticeDrainIfWanted();
}

void SessionWorker::noticeDrainIfWanted()
{
    if (!m_drainNoticeWanted)
        return;
    const qint64 waiting = m_shared.unsentBytes.load(std::memory_order_relaxed) +
                           m_shared.queuedBytes.load(std::memory_order_relaxed);
    if (waiting > maxUnsentBytes)
        return;
    m_drainNoticeWanted = false;
    m_reports.sendingDrained();
}

// The worker reads the end of the connection itself; Qt reports one only when a write failed
// and the socket was given up.
void SessionWorker::socketDisconnected()
{
    if (m_finished)
        return;
    std::vector<SessionEvent> events;
    endConnection({ConnectionEnd::streamError, resetByTheServer}, events, false);
}

void SessionWorker::socketFailed()
{
    if (!m_socket || m_finished)
        return;
    // A write that found the connection gone. Its socket is still open here: what the server
    // sent before it, and how it ended, are read first.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        drain();
        if (m_finished)
            return;
    }
    m_logger.info(QStringLiteral("stream error: ") + m_socket->errorString());
    std::vector<SessionEvent> events;
    endConnection({ConnectionEnd::streamError, reasonFor(*m_socket, m_settings)}, events, false);
}

// What the server sent before the end is shown before it. The bytes of a character it cut off
// are ill formed, and shown as U+FFFD at the end of the last line; an escape sequence it cut off
// is dropped, never shown. `readAnything`: bytes came with the end, which count as the
// connection being up even when they were all protocol.
void SessionWorker::endConnection(Ending end, std::vector<SessionEvent>& events, bool readAnything)
{
    if (m_finished)
        return;
    if (const QString cutCharacter = m_decoder.finish(); !cutCharacter.isEmpty())
        processText(cutCharacter, events);
    showHeldLine(events);
    m_escapes.clear();
    if (readAnything || !events.empty())
        report(std::move(events));
    if (end.kind == ConnectionEnd::endEncountered)
        m_logger.info(QStringLiteral("end encountered"));
    finish(std::move(end));
}

void SessionWorker::finish(Ending end)
{
    if (std::exchange(m_finished, true))
        return;
    m_holdTimer.stop();
    m_reports.ended(m_connection, std::move(end));
}
