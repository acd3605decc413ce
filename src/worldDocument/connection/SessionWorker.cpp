#include "worldDocument/connection/SessionWorker.h"

#include "worldDocument/connection/OutgoingCommand.h"

#include <QNetworkProxy>
#include <QTcpSocket>

#include <utility>

SessionWorker::SessionWorker(Reports reports)
    : m_reports(std::move(reports))
{}

SessionWorker::~SessionWorker() = default;

void SessionWorker::open(int connection, const ConnectionSettings& settings, const Logger& logger)
{
    close();
    m_connection = connection;
    m_settings = settings;
    m_logger = logger;
    m_parser.emplace(this, Logger(QStringLiteral("TelnetParser")));
    m_decoder = QStringDecoder(QStringDecoder::Utf8);
    m_cutter = LineCutter();
    m_didStartupCmd = false;
    m_finished = false;

    m_socket = new QTcpSocket(this);
    // A game connection goes straight to the server, never through a desktop's web proxy.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->setReadBufferSize(socketBufferSize);
    connect(m_socket, &QTcpSocket::connected, this,
            [this] { m_logger.info(QStringLiteral("open completed")); });
    connect(m_socket, &QTcpSocket::readyRead, this, &SessionWorker::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &SessionWorker::serverClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SessionWorker::socketFailed);
    m_socket->connectToHost(settings.host, static_cast<quint16>(settings.port));
}

void SessionWorker::close()
{
    m_parser.reset();
    m_readPaused = false;
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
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
    // The socket buffers what the network does not take at once and writes it in order.
    if (m_socket && !bytes.isEmpty())
        m_socket->write(bytes);
}

void SessionWorker::eventsDelivered()
{
    --m_eventsInFlight;
    if (m_readPaused && m_eventsInFlight < maxEventsInFlight) {
        m_readPaused = false;
        readAvailable();
    }
}

void SessionWorker::readAvailable()
{
    if (!m_socket)
        return;
    if (m_eventsInFlight >= maxEventsInFlight) {
        m_readPaused = true;
        return;
    }
    drain();
}

void SessionWorker::drain()
{
    QByteArray data;
    bool readAnything = false;
    while (m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(readSize);
        if (bytes.isEmpty())
            break;
        readAnything = true;
        if (m_parser)
            data += m_parser->filterBytes(bytes);
    }
    if (!readAnything)
        return;

    std::vector<SessionEvent> events;
    if (!data.isEmpty())
        processText(m_decoder.decode(data), events);
    ++m_eventsInFlight;
    m_reports.events(m_connection, std::move(events));
}

void SessionWorker::processText(const QString& text, std::vector<SessionEvent>& events)
{
    // A character split between two reads leaves nothing to show until its second half arrives.
    if (text.isEmpty())
        return;
    for (QString& piece : m_cutter.cut(text)) {
        TriggerPasses::ServerLine line = m_passes.processServerLine(std::move(piece));
        if (!line.text.isEmpty())
            events.emplace_back(PrintText{std::move(line.text)});
        perform(line.effects, events);
    }
    sendLogonCommandOnce(events);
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

// The log-on command follows the first text the server sends on a connection, once that text's
// triggers have acted, and never before.
void SessionWorker::sendLogonCommandOnce(std::vector<SessionEvent>& events)
{
    if (m_didStartupCmd)
        return;
    m_didStartupCmd = true;
    if (!m_settings.logonCmd.isEmpty())
        sendCommand(m_settings.logonCmd, events);
}

void SessionWorker::serverClosed()
{
    // What arrived before the end is shown before it, however far behind the main thread is.
    while (m_socket && m_socket->bytesAvailable() > 0)
        drain();
    m_logger.info(QStringLiteral("end encountered"));
    finish(ConnectionEnd::endEncountered);
}

void SessionWorker::socketFailed()
{
    // A server that closes the connection is an end, reported by `disconnected`.
    if (!m_socket || m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    m_logger.info(QStringLiteral("stream error: ") + m_socket->errorString());
    finish(ConnectionEnd::streamError);
}

void SessionWorker::finish(ConnectionEnd end)
{
    if (std::exchange(m_finished, true))
        return;
    m_reports.ended(m_connection, end);
}
