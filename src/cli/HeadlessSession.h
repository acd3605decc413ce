#pragma once

#include "Ansi2HtmlParser.h"
#include "FragmentPrinter.h"
#include "OutputBuffer.h"
#include "OutputPipeline.h"
#include "Session.h"
#include "SessionHandler.h"
#include "StandardInputReader.h"
#include "TerminationSignals.h"

#include <memory>
#include <optional>

class AppContext;

// A session on the console: what reaches the output is printed on standard output as plain
// text, as the session log would get it, or as the HTML fragments the output document would
// receive, one per line; the session's own error messages go to standard error;
// each line of standard input is sent as a typed command. It runs until the connection ends, or
// until SIGINT or SIGTERM closes it.
class HeadlessSession : public SessionHandler {
public:
    enum class OutputForm { plainText, html };

    HeadlessSession(std::shared_ptr<World> world, AppContext& context, OutputForm form);
    ~HeadlessSession() override;

    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Connects and runs the event loop. 0 when the server closed the connection, 1 when there
    // was no connection or it failed, 128 + the signal's number when a signal closed it.
    int run();

    void statusChanged(ConnectionStatus status) override;
    void printText(const QString& text, bool isError) override;
    void dumpOutput() override;

private:
    void sendLine(const QString& line);
    void closeForSignal(int signalNumber);
    int exitStatus() const;
    void finish();

    // Declared before the session, so whatever it printed is still written when it is gone.
    OutputBuffer m_output;
    // One for the whole session: a colour or a control sequence may continue into the next text.
    Ansi2HtmlParser m_plainText;
    OutputForm m_form;
    FragmentPrinter m_fragments;
    OutputPipeline m_pipeline;
    bool m_failed = false;
    std::optional<int> m_signalNumber;
    std::optional<int> m_exitStatus;
    Session m_session;
    StandardInputReader m_input;
    TerminationSignals m_signals;
};
