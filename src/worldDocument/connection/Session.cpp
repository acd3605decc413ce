#include "worldDocument/connection/Session.h"

#include "model/World.h"
#include "reactions/TriggerPasses.h"
#include "reactions/TriggerSnapshot.h"
#include "worldDocument/connection/ConnectionSettings.h"
#include "worldDocument/connection/OutgoingCommand.h"
#include "worldDocument/connection/SessionHandler.h"
#include "worldDocument/connection/SessionWorker.h"

#include <condition_variable>
#include <limits>
#include <mutex>
#include <utility>

namespace {

Logger sessionLogger(const World& world)
{
    return Logger(QStringLiteral("Session"))
        .withMetadata(QStringLiteral("a"), ConnectionSettings::of(world).address());
}

} // namespace

Session::Session(std::shared_ptr<World> world, SessionHandler& handler)
    : m_world(std::move(world))
    , m_handler(handler)
    , m_logger(sessionLogger(*m_world))
    , m_universalTriggers(std::make_shared<const TriggerSnapshot>())
    , m_worldTriggers(m_universalTriggers)
    , m_shared(std::make_unique<WorkerSharedState>())
    , m_workerQueue(std::make_unique<WorkQueue>())
{
    // The worker calls these on its thread; what they report reaches the session on the main
    // thread, in order, and not at all once the session is gone.
    m_worker = std::make_unique<SessionWorker>(
        SessionWorker::Reports{
            [this](int connection, std::vector<SessionEvent> events) {
                onMain([this, connection, events = std::move(events)] {
                    deliver(connection, events);
                });
            },
            [this](int connection, SessionWorker::Ending end) {
                onMain(
                    [this, connection, end = std::move(end)] { connectionEnded(connection, end); });
            },
            [this] { onMain([this] { emit sendBacklogDrained(); }); },
        },
        *m_shared);
    m_thread.setObjectName(QStringLiteral("Session ") + ConnectionSettings::of(*m_world).address());
    m_worker->moveToThread(&m_thread);
    m_workerQueue->moveToThread(&m_thread);
    m_thread.start();
}

Session::~Session()
{
    // Whatever the worker is doing is given up, so the thread ends at once.
    m_shared->closedConnection.store(std::numeric_limits<int>::max(), std::memory_order_relaxed);
    stopWorkerThread();
}

// The worker and its sockets are destroyed on their own thread. The hand-over back to this
// thread is made with a mutex of our own, which a thread checker can follow, before the thread
// is ended.
void Session::stopWorkerThread()
{
    std::mutex mutex;
    std::condition_variable condition;
    bool stopped = false;
    m_workerQueue->post([&] {
        m_worker.reset();
        const std::scoped_lock lock(mutex);
        stopped = true;
        condition.notify_one();
    });
    std::unique_lock lock(mutex);
    condition.wait(lock, [&] { return stopped; });
    m_thread.quit();
    m_thread.wait();
}

template <typename Work>
void Session::onWorker(Work work)
{
    m_workerQueue->post([worker = m_worker.get(), work = std::move(work)] { work(*worker); });
}

void Session::onMain(WorkQueue::Work work)
{
    m_mainQueue.post(std::move(work));
}

void Session::setWorld(std::shared_ptr<World> world)
{
    m_world = std::move(world);
    m_logger = sessionLogger(*m_world);
    onWorker([settings = ConnectionSettings::of(*m_world)](SessionWorker& worker) {
        worker.setSettings(settings);
    });
}

void Session::setUniversalTriggers(std::shared_ptr<const TriggerSnapshot> triggers)
{
    m_universalTriggers = std::move(triggers);
    publishUniversalTriggers();
}

void Session::setWorldTriggers(std::shared_ptr<const TriggerSnapshot> triggers)
{
    m_worldTriggers = std::move(triggers);
    publishWorldTriggers();
}

void Session::connectAndRun()
{
    m_logger.info(QStringLiteral("connecting..."));
    ++m_connection;
    m_isOpen = true;
    m_disconnectReason.clear();

    setStatus(ConnectionStatus::BindStart);
    const ConnectionSettings settings = ConnectionSettings::of(*m_world);
    setStatus(ConnectionStatus::Binding);
    if (const QString reason = settings.whyUnreachable(); !reason.isEmpty()) {
        failWithoutConnecting(reason);
        return;
    }
    onWorker([connection = m_connection, settings, logger = m_logger](SessionWorker& worker) {
        worker.open(connection, settings, logger);
    });
    setStatus(ConnectionStatus::BindComplete);
}

void Session::close()
{
    // The worker gives up this connection's queued text between lines and between triggers,
    // so the close is not kept waiting behind it.
    m_shared->closedConnection.store(m_connection, std::memory_order_relaxed);
    setStatus(ConnectionStatus::Disconnecting);
    m_isOpen = false;
    onWorker([](SessionWorker& worker) { worker.close(); });
    m_logger.info(QStringLiteral("closed connection"));
    setStatus(ConnectionStatus::DisconnectComplete);
}

void Session::sendBytes(const QByteArray& bytes)
{
    m_shared->queuedBytes.fetch_add(bytes.size(), std::memory_order_relaxed);
    onWorker([bytes, shared = m_shared.get()](SessionWorker& worker) {
        worker.sendBytes(bytes);
        shared->queuedBytes.fetch_sub(bytes.size(), std::memory_order_relaxed);
    });
}

bool Session::sendBacklogIsFull() const
{
    return m_shared->queuedBytes.load(std::memory_order_relaxed) +
               m_shared->unsentBytes.load(std::memory_order_relaxed) >
           SessionWorker::maxUnsentBytes;
}

void Session::noticeWhenSendBacklogDrains()
{
    onWorker([](SessionWorker& worker) { worker.noticeWhenSendingDrains(); });
}

void Session::sendRaw(const QString& text)
{
    sendBytes(text.toUtf8());
}

void Session::sendCommand(const QString& text)
{
    OutgoingCommand command = OutgoingCommand::of(text, m_world->flags());
    if (command.isDumpRequest) {
        m_handler.dumpOutput();
        return;
    }
    // The echo waits its turn behind the text already on its way to the output.
    if (command.echo)
        onMain([this, echo = std::move(*command.echo)] { m_handler.printText(echo, false); });
    sendBytes(command.bytes);
}

void Session::sendTypedCommand(const QString& command)
{
    const TriggerPasses passes(m_universalTriggers, m_worldTriggers);
    const TriggerPasses::TypedCommand result = passes.processCommand(command);
    if (result.isSent)
        sendCommand(command);
    else
        performTriggerActions(result.effects);
}

void Session::performTriggerActions(const std::vector<TriggerEffect>& effects)
{
    for (const TriggerEffect& effect : effects) {
        if (const auto* reply = std::get_if<SendReply>(&effect))
            sendCommand(reply->text);
        else
            m_handler.playAudioCue(std::get<AudioCue>(effect));
    }
}

void Session::setStatus(ConnectionStatus status)
{
    m_status = status;
    m_handler.statusChanged(status);
}

void Session::deliver(int connection, const std::vector<SessionEvent>& events)
{
    // Any bytes from the server, protocol alone included, mean the connection is up.
    if (isCurrent(connection) && m_status != ConnectionStatus::ConnectComplete)
        setStatus(ConnectionStatus::ConnectComplete);
    // Text read before a close is still shown, as the server sent it before the user left.
    for (const SessionEvent& event : events)
        handle(event);
    onWorker([](SessionWorker& worker) { worker.eventsDelivered(); });
}

void Session::handle(const SessionEvent& event)
{
    if (const auto* print = std::get_if<PrintText>(&event))
        m_handler.printText(print->text, print->isError);
    else if (std::holds_alternative<LineEndRest>(event))
        m_handler.printLineEndRest(QStringLiteral("\n"));
    else if (std::holds_alternative<DumpOutput>(event))
        m_handler.dumpOutput();
    else
        m_handler.playAudioCue(std::get<AudioCue>(event));
}

void Session::connectionEnded(int connection, const SessionWorker::Ending& end)
{
    // The user closed this connection already (or opened another): nothing left to report.
    if (!isCurrent(connection))
        return;
    m_disconnectReason = end.reason;
    // An orderly end is no error: the owner learns of it from the reason alone.
    if (end.kind == SessionWorker::ConnectionEnd::streamError) {
        printError(streamErrorOccurred.toString());
        printError(errorPrefix.toString() + end.reason);
    }
    close();
}

// Nothing was opened, but the owner sees the attempt end as any failed connection does.
void Session::failWithoutConnecting(const QString& reason)
{
    m_disconnectReason = reason;
    printError(failedGettingStreams.toString());
    printError(errorPrefix.toString() + reason);
    close();
}

void Session::printError(const QString& text)
{
    m_handler.printText(text, true);
}

void Session::publishUniversalTriggers()
{
    onWorker([snapshot = m_universalTriggers](SessionWorker& worker) {
        worker.setUniversalTriggers(snapshot);
    });
}

void Session::publishWorldTriggers()
{
    onWorker(
        [snapshot = m_worldTriggers](SessionWorker& worker) { worker.setWorldTriggers(snapshot); });
}
