#pragma once

#include "model/Logger.h"
#include "reactions/TriggerPasses.h"
#include "worldDocument/connection/ConnectionSettings.h"
#include "worldDocument/connection/EscapeCarry.h"
#include "worldDocument/connection/LineCutter.h"
#include "worldDocument/connection/SessionEvent.h"
#include "worldDocument/connection/TelnetEndpoint.h"
#include "worldDocument/connection/TelnetParser.h"
#include "worldDocument/connection/Utf8StreamDecoder.h"
#include "worldDocument/connection/WorkerSharedState.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;

// The half of a session that lives on its worker thread: the socket, the telnet parser, decoding,
// line cutting, the trigger passes over server text, and every write, in order. It learns the
// world's settings and trigger snapshots from the main thread and reports back through
// `Reports`, which it calls on the worker thread. All of its functions run on the worker thread.
//
// Text arrives whole whatever reads the network cuts it into: a character, an escape sequence or
// a protocol command cut off at the end of a read waits for its rest, and so does a line, for at
// most `holdTime`, after which it is shown as it stands (a prompt). An IAC GA or IAC EOR, and
// the end of the connection, show it at once.
class SessionWorker : public QObject, public TelnetEndpoint {
    Q_OBJECT

public:
    enum class ConnectionEnd { endEncountered, streamError };
    // How a connection ended, and why in words for the user: "closed by the server",
    // "connection refused by host:port" and the like.
    struct Ending {
        ConnectionEnd kind;
        QString reason;
    };

    using Shared = WorkerSharedState;

    struct Reports {
        // The events of one read; also after a read that was all protocol, since any bytes from
        // the server mean the connection is up. Each call must be answered by `eventsDelivered`.
        std::function<void(int connection, std::vector<SessionEvent> events)> events;
        // Once per connection, after its last events.
        std::function<void(int connection, Ending end)> ended;
        // Once after each `noticeWhenSendingDrains`: the bytes waiting for the server are no
        // longer more than `maxUnsentBytes`.
        std::function<void()> sendingDrained;
    };

    // How many reads may wait for the main thread before the worker stops reading: beyond it the
    // server is held back by TCP instead of the text piling up in memory.
    static constexpr int maxEventsInFlight = 8;
    static constexpr qint64 readSize = 4096;
    // The most one turn of the event loop reads before a close, a write or a timer gets its turn.
    static constexpr qint64 drainSize = 64 * 1024;
    // Beyond this many bytes that the server has not taken, the worker stops reading from it
    // until they drain: a server that floods negotiation and never reads holds itself back.
    static constexpr qint64 maxUnsentBytes = 1024 * 1024;
    // How long a line that arrived without its end waits for the rest before it is shown as it
    // stands. Nothing is held longer once it has been read.
    static constexpr std::chrono::milliseconds holdTime{100};
    // A line that grows beyond this many characters without an end is shown as far as it came.
    static constexpr qsizetype longestHeldLine = 64 * 1024;

    SessionWorker(Reports reports, Shared& shared);
    ~SessionWorker() override;

    SessionWorker(const SessionWorker&) = delete;
    SessionWorker& operator=(const SessionWorker&) = delete;

    // Starts connection number `connection`, ending any earlier one.
    void open(int connection, const ConnectionSettings& settings, const Logger& logger);
    // Ends the connection: nothing more is read or reported, but what was written goes out.
    void close();

    void setSettings(const ConnectionSettings& settings) { m_settings = settings; }
    void setUniversalTriggers(std::shared_ptr<const TriggerSnapshot> snapshot);
    void setWorldTriggers(std::shared_ptr<const TriggerSnapshot> snapshot);

    // Writes to the server behind everything written before; dropped without a connection.
    void sendBytes(const QByteArray& bytes) override;
    void eventsDelivered();
    // Reports `sendingDrained` once no more than `maxUnsentBytes` wait for the server (at once
    // when that is so already).
    void noticeWhenSendingDrains();

private:
    enum class Received { data, nothing, end };

    bool stopRequested() const;
    bool mayRead() const;
    void readAvailable();
    void drain();
    void takeIn();
    void write(const QByteArray& bytes);
    void writeGathered();
    qint64 unsentBytes() const;
    bool isConnected() const;
    Received receive(qint64& count, std::optional<Ending>& end);
    void take(qint64 count);
    void processData(std::vector<SessionEvent>& events);
    void processText(QString text, std::vector<SessionEvent>& events);
    void showLine(QString line, std::vector<SessionEvent>& events);
    void showHeldLine(std::vector<SessionEvent>& events);
    void holdExpired();
    void report(std::vector<SessionEvent> events);
    void perform(const std::vector<TriggerEffect>& effects, std::vector<SessionEvent>& events);
    void sendCommand(const QString& text, std::vector<SessionEvent>& events);
    void sendLogonCommandOnce(std::vector<SessionEvent>& events);
    void sendingProgressed();
    void noticeDrainIfWanted();
    void socketDisconnected();
    void socketFailed();
    void endConnection(Ending end, std::vector<SessionEvent>& events, bool readAnything);
    void finish(Ending end);

    Reports m_reports;
    Shared& m_shared;
    int m_connection = 0;
    ConnectionSettings m_settings;
    Logger m_logger;
    QTcpSocket* m_socket = nullptr; // a child, replaced at every connection
    std::optional<TelnetParser> m_parser;
    Utf8StreamDecoder m_decoder;
    EscapeCarry m_escapes;
    LineCutter m_cutter;
    LineCutter::Cut m_cut;
    QTimer m_holdTimer;
    TriggerPasses m_passes;
    QByteArray m_readBuffer;
    QByteArray m_data;
    std::vector<qsizetype> m_promptEnds;
    QByteArray m_gathered;
    bool m_gatheringWrites = false;
    bool m_didStartupCmd = false;
    bool m_finished = false;
    bool m_readPaused = false;
    bool m_holdRanOut = false;
    bool m_heldLineEndedWithCR = false;
    bool m_drainNoticeWanted = false;
    int m_eventsInFlight = 0;
};
