#pragma once

#include "cli/ConsoleOutput.h"
#include "cli/OutputBuffer.h"
#include "cli/StandardInputReader.h"
#include "cli/TerminationSignals.h"
#include "worldDocument/WorldSession.h"

#include <optional>

class AppContext;
class Document;

// A session on the console: what reaches the output is printed on standard output as plain
// text, as the session log would get it, or as the HTML fragments the output document would
// receive, one per line; the session's own error messages go to standard error;
// each line of standard input is sent as a typed command, and standard input waits while the
// server does not take what was sent. It runs until the connection ends, or until SIGINT or
// SIGTERM closes it.
class HeadlessSession : public WorldSession::Listener {
public:
    HeadlessSession(Document& document, AppContext& context, ConsoleOutput::Form form);
    ~HeadlessSession() override;

    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Connects and runs the event loop. 0 when the server closed the connection, 1 when there
    // was no connection or it failed, 128 + the signal's number when a signal closed it.
    int run();

    void statusChanged(ConnectionStatus status) override;
    bool showsError(const QString& text) override;

private:
    void sendLine(const QString& line);
    void closeForSignal(int signalNumber);
    int exitStatus() const;
    void finish();

    // Declared before the session, so whatever it printed is still written when it is gone.
    OutputBuffer m_output;
    ConsoleOutput m_console;
    bool m_failed = false;
    std::optional<int> m_signalNumber;
    std::optional<int> m_exitStatus;
    WorldSession m_worldSession;
    StandardInputReader m_input;
    TerminationSignals m_signals;
};
