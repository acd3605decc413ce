#pragma once

#include "model/Logger.h"
#include "reactions/TriggerEffect.h"
#include "worldDocument/connection/ConnectionStatus.h"
#include "worldDocument/connection/SessionEvent.h"
#include "worldDocument/connection/SessionWorker.h"
#include "worldDocument/connection/WorkQueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <vector>

class SessionHandler;
class TriggerSnapshot;
struct WorkerSharedState;
class World;

// One live telnet connection to one world. The main thread connects and closes, and reports every
// change of state, every piece of text and every audio cue to the owner; a worker thread of the
// session's own reads the socket, parses telnet, decodes, cuts lines, runs the trigger passes and
// writes, in order. The session is given its world's settings and compiled trigger snapshots and
// knows nothing of the application around it. Connecting and closing may repeat any number of
// times.
class Session : public QObject {
    Q_OBJECT

public:
    static constexpr QStringView failedGettingStreams = u"[QUORLAN] Failed Getting Streams";
    static constexpr QStringView streamErrorOccurred = u"[QUORLAN] stream error occurred";
    // Begins the session's own error messages, such as the line that tells why a connection
    // failed.
    static constexpr QStringView errorPrefix = u"[QUORLAN] ";

    // Opens nothing yet. The owner outlives the session and must not destroy it from inside one
    // of its calls.
    Session(std::shared_ptr<World> world, SessionHandler& handler);
    ~Session() override;

    ConnectionStatus status() const { return m_status; }
    // Why the last connection ended, in words for the user ("connection refused by host:port",
    // "closed by the server"); empty while connecting or connected, and after a close the owner
    // asked for.
    const QString& disconnectReason() const { return m_disconnectReason; }
    const std::shared_ptr<World>& world() const { return m_world; }
    // The world's settings changed: the next command is echoed, and the next connection made, by
    // the new ones.
    void setWorld(std::shared_ptr<World> world);
    // The lines read from now on are matched against these.
    void setUniversalTriggers(std::shared_ptr<const TriggerSnapshot> triggers);
    void setWorldTriggers(std::shared_ptr<const TriggerSnapshot> triggers);

    void connectAndRun();
    // Harmless any number of times; each run reports Disconnecting and DisconnectComplete.
    void close();

    // From any thread: queued behind every earlier write.
    void sendBytes(const QByteArray& bytes);
    // Whether more than SessionWorker::maxUnsentBytes of what was sent wait for the server to
    // take them; from any thread. A sender that can wait (the headless client's standard input)
    // stops until `sendBacklogDrained`.
    bool sendBacklogIsFull() const;
    // Emits `sendBacklogDrained` once the backlog is no longer full: at once when it is not.
    void noticeWhenSendBacklogDrains();
    void sendRaw(const QString& text);
    // One command line: "##dump", or the text with a line feed, echoed as the world's flags say.
    void sendCommand(const QString& text);
    // A line typed by the user: the input triggers see it first, and it is sent as typed only
    // when none of them matched; otherwise their replies and cues stand in for it.
    void sendTypedCommand(const QString& command);
    void performTriggerActions(const std::vector<TriggerEffect>& effects);

signals:
    void sendBacklogDrained();

private:
    template <typename Work>
    void onWorker(Work work);

    void stopWorkerThread();
    void setStatus(ConnectionStatus status);
    void onMain(WorkQueue::Work work);
    void deliver(int connection, const std::vector<SessionEvent>& events);
    void handle(const SessionEvent& event);
    void connectionEnded(int connection, const SessionWorker::Ending& end);
    void failWithoutConnecting(const QString& reason);
    void printError(const QString& text);
    bool isCurrent(int connection) const { return m_isOpen && connection == m_connection; }

    void publishUniversalTriggers();
    void publishWorldTriggers();

    std::shared_ptr<World> m_world;
    SessionHandler& m_handler;
    Logger m_logger;
    ConnectionStatus m_status = ConnectionStatus::New;
    QString m_disconnectReason;

    std::shared_ptr<const TriggerSnapshot> m_universalTriggers;
    std::shared_ptr<const TriggerSnapshot> m_worldTriggers;
    std::unique_ptr<WorkerSharedState> m_shared; // outlives the worker

    int m_connection = 0;
    bool m_isOpen = false;

    WorkQueue m_mainQueue;
    QThread m_thread;
    std::unique_ptr<SessionWorker> m_worker; // lives and dies on the worker thread
    std::unique_ptr<WorkQueue> m_workerQueue;
};
