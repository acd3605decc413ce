#pragma once

#include "model/Logger.h"
#include "reactions/TriggerPasses.h"
#include "worldDocument/connection/ConnectionSettings.h"
#include "worldDocument/connection/LineCutter.h"
#include "worldDocument/connection/SessionEvent.h"
#include "worldDocument/connection/TelnetEndpoint.h"
#include "worldDocument/connection/TelnetParser.h"

#include <QByteArray>
#include <QObject>
#include <QStringDecoder>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;

// The half of a session that lives on its worker thread: the socket, the telnet parser, decoding,
// line cutting, the trigger passes over server text, and every write, in order. It learns the
// world's settings and trigger snapshots from the main thread and reports back through
// `Reports`, which it calls on the worker thread. All of its functions run on the worker thread.
class SessionWorker : public QObject, public TelnetEndpoint {
    Q_OBJECT

public:
    enum class ConnectionEnd { endEncountered, streamError };

    struct Reports {
        // The events of one read; also after a read that was all protocol, since any bytes from
        // the server mean the connection is up. Each call must be answered by `eventsDelivered`.
        std::function<void(int connection, std::vector<SessionEvent> events)> events;
        // Once per connection, after its last events.
        std::function<void(int connection, ConnectionEnd end)> ended;
    };

    // How many reads may wait for the main thread before the worker stops reading: beyond it the
    // server is held back by TCP instead of the text piling up in memory.
    static constexpr int maxEventsInFlight = 8;
    static constexpr qint64 readSize = 4096;
    static constexpr qint64 socketBufferSize = 64 * 1024;

    explicit SessionWorker(Reports reports);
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

private:
    void readAvailable();
    void drain();
    void processText(const QString& text, std::vector<SessionEvent>& events);
    void perform(const std::vector<TriggerEffect>& effects, std::vector<SessionEvent>& events);
    void sendCommand(const QString& text, std::vector<SessionEvent>& events);
    void sendLogonCommandOnce(std::vector<SessionEvent>& events);
    void serverClosed();
    void socketFailed();
    void finish(ConnectionEnd end);

    Reports m_reports;
    int m_connection = 0;
    ConnectionSettings m_settings;
    Logger m_logger;
    QTcpSocket* m_socket = nullptr; // a child, replaced at every connection
    std::optional<TelnetParser> m_parser;
    QStringDecoder m_decoder;
    LineCutter m_cutter;
    TriggerPasses m_passes;
    bool m_didStartupCmd = false;
    bool m_finished = false;
    bool m_readPaused = false;
    int m_eventsInFlight = 0;
};
