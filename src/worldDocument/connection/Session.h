#pragma once

#include "model/Logger.h"
#include "model/Macro.h"
#include "model/Trigger.h"
#include "model/World.h"
#include "reactions/TriggerEffect.h"
#include "reactions/TriggerSnapshotPublisher.h"
#include "worldDocument/connection/ConnectionStatus.h"
#include "worldDocument/connection/SessionEvent.h"
#include "worldDocument/connection/SessionServices.h"
#include "worldDocument/connection/SessionWorker.h"
#include "worldDocument/connection/WorkQueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SessionHandler;

// One live telnet connection to one world. The main thread connects and closes, reports every
// change of state and every piece of text to the owner, and fires macros; a worker thread of the
// session's own reads the socket, parses telnet, decodes, cuts lines, runs the trigger passes and
// writes, in order. The trigger lists cross to the worker only as immutable snapshots, refreshed
// whenever they change. Connecting and closing may repeat any number of times.
class Session : public QObject {
    Q_OBJECT

public:
    static constexpr QStringView failedGettingStreams = u"[QUORLAN] Failed Getting Streams";
    static constexpr QStringView streamErrorOccurred = u"[QUORLAN] stream error occurred";

    // Opens nothing yet. The owner outlives the session and must not destroy it from inside one
    // of its calls.
    Session(std::shared_ptr<World> world, SessionHandler& handler, SessionServices services = {});
    ~Session() override;

    ConnectionStatus status() const { return m_status; }
    const std::shared_ptr<World>& world() const { return m_world; }
    // The world's settings changed: the next command is echoed, and the next connection made, by
    // the new ones.
    void setWorld(std::shared_ptr<World> world);
    // The world's trigger list as its store delivered it.
    void setWorldTriggers(std::vector<std::shared_ptr<Trigger>> triggers);
    const std::vector<std::shared_ptr<Macro>>& universalMacros() const { return m_universalMacros; }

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

    // Sends the value of the first macro of `macros` bound to the key; true when one was sent.
    bool handleMacroKey(quint16 keyCode, quint64 modifierFlags,
                        const std::vector<std::shared_ptr<Macro>>& macros);
    // The universal macros first, then the world's.
    bool handleMacroKey(quint16 keyCode, quint64 modifierFlags);

signals:
    void sendBacklogDrained();

private:
    SessionWorker::Reports workerReports();
    template <typename Work>
    void onWorker(Work work);

    void stopWorkerThread();
    void setStatus(ConnectionStatus status);
    void onMain(WorkQueue::Work work);
    void deliver(int connection, const std::vector<SessionEvent>& events);
    void handle(const SessionEvent& event);
    void connectionEnded(int connection, SessionWorker::ConnectionEnd end);
    bool isCurrent(int connection) const { return m_isOpen && connection == m_connection; }

    void subscribeToUniversalReactions();
    void unsubscribeFromUniversalReactions();
    void addWorldToWorldMan();
    void removeWorldFromWorldMan();
    void publishUniversalTriggers();
    void publishWorldTriggers();
    void playAudioCue(const AudioCue& cue);

    std::shared_ptr<World> m_world;
    SessionHandler& m_handler;
    SessionServices m_services;
    Logger m_logger;
    ConnectionStatus m_status = ConnectionStatus::New;

    std::vector<std::shared_ptr<Macro>> m_universalMacros;
    TriggerSnapshotPublisher m_universalTriggers;
    TriggerSnapshotPublisher m_worldTriggers;
    std::optional<std::uint64_t> m_universalSubscription;
    bool m_worldIsInWorldMan = false;

    int m_connection = 0;
    bool m_isOpen = false;

    SessionWorker::Shared m_shared; // outlives the worker
    WorkQueue m_mainQueue;
    QThread m_thread;
    std::unique_ptr<SessionWorker> m_worker; // lives and dies on the worker thread
    std::unique_ptr<WorkQueue> m_workerQueue;
};
