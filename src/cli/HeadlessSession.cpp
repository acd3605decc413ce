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
{
    QObject::connect(&m_worldSession.session(), &Session::sendBacklogDrained,
                     &m_worldSession.session(), [this] { m_input.setPaused(false); });
}

HeadlessSession::~HeadlessSession() = default;

int HeadlessSession::run()
{
    m_worldSession.session().connectAndRun();
    // Without a host, or with a port out of range, the session stays where it was and reports
    // nothing more than its message: there is no connection to wait for.
    if (m_worldSession.session().status() != ConnectionStatus::BindComplete)
        m_failed = true;
    if (m_failed || m_exitStatus)
        return exitStatus();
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
    Session& session = m_worldSession.session();
    if (line.isEmpty())
        session.sendRaw(QStringLiteral("\r"));
    else
        session.sendTypedCommand(line);
    // Standard input waits in its pipe while the server does not take what is queued for it.
    if (!m_input.isPaused() && session.sendBacklogIsFull()) {
        m_input.setPaused(true);
        session.noticeWhenSendBacklogDrains();
    }
}

void HeadlessSession::closeForSignal(int signalNumber)
{
    if (!m_signalNumber)
        m_signalNumber = signalNumber;
    if (m_exitStatus)
        return;
    // Reports DisconnectComplete, which ends the run.
    m_worldSession.session().close();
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
