#include "cli/HeadlessSession.h"

#include "cli/CliOutput.h"
#include "state/AppContext.h"

#include <QCoreApplication>

HeadlessSession::HeadlessSession(Document& document, AppContext& context, ConsoleOutput::Form form)
    : m_output(stdout)
    , m_console(m_output, form)
    , m_worldSession(document, m_console, *this, SessionServices{&context, nullptr})
    , m_input([this](const QString& line) { sendLine(line); })
    , m_signals([this](int signalNumber) { closeForSignal(signalNumber); })
{}

HeadlessSession::~HeadlessSession() = default;

int HeadlessSession::run()
{
    m_worldSession.connectAndRun();
    // Without a host, or with a port out of range, the attempt has ended already: there is no
    // connection to wait for.
    if (m_exitStatus)
        return *m_exitStatus;
    return QCoreApplication::exec();
}

void HeadlessSession::statusChanged(ConnectionStatus status)
{
    if (status == ConnectionStatus::DisconnectComplete)
        finish();
}

bool HeadlessSession::showsError(const QString& text)
{
    m_failed = true;
    // Written after the text before it, where a terminal shows both.
    m_output.flush();
    CliOutput::printError(text);
    return true;
}

void HeadlessSession::sendLine(const QString& line)
{
    // An empty line is the bare Return key: it reaches the server as a lone carriage return.
    if (line.isEmpty())
        m_worldSession.sendRaw(QStringLiteral("\r"));
    else
        m_worldSession.sendTypedCommand(line);
    // Standard input waits in its pipe while the server does not take what is queued for it.
    if (!m_input.isPaused() && m_worldSession.sendBacklogIsFull()) {
        m_input.setPaused(true);
        m_worldSession.whenSendBacklogDrains([this] { m_input.setPaused(false); });
    }
}

void HeadlessSession::closeForSignal(int signalNumber)
{
    if (!m_signalNumber)
        m_signalNumber = signalNumber;
    if (m_exitStatus)
        return;
    // Reports DisconnectComplete, which ends the run.
    m_worldSession.close();
}

int HeadlessSession::exitStatus() const
{
    if (m_signalNumber)
        return TerminationSignals::exitStatusFor(*m_signalNumber);
    return m_failed ? 1 : 0;
}

void HeadlessSession::finish()
{
    m_output.flush();
    m_exitStatus = exitStatus();
    QCoreApplication::exit(*m_exitStatus);
}
