#include "HeadlessSession.h"

#include "AppContext.h"
#include "CliOutput.h"

#include <QCoreApplication>

HeadlessSession::HeadlessSession(std::shared_ptr<World> world, AppContext& context, OutputForm form)
    : m_output(stdout)
    , m_form(form)
    , m_fragments(m_output)
    , m_pipeline(m_fragments)
    , m_session(std::move(world), *this, SessionServices{&context, nullptr})
    , m_input([this](const QString& line) { sendLine(line); })
    , m_signals([this](int signalNumber) { closeForSignal(signalNumber); })
{
    // A world whose colours have no hexadecimal form still has its switches taken; the sheet
    // itself is not printed.
    m_pipeline.setStyle(*m_session.world());
}

HeadlessSession::~HeadlessSession() = default;

int HeadlessSession::run()
{
    m_session.connectAndRun();
    // Without a host, or with a port out of range, the session stays where it was and reports
    // nothing more than its message: there is no connection to wait for.
    if (m_session.status() != ConnectionStatus::BindComplete)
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

void HeadlessSession::printText(const QString& text, bool isError)
{
    if (isError) {
        m_failed = true;
        // Written after the text before it, where a terminal shows both.
        m_output.flush();
        CliOutput::printError(text);
        return;
    }
    if (m_form == OutputForm::html)
        m_pipeline.output(text);
    else
        m_output.append(m_plainText.parse(text, Ansi2HtmlParser::Output::plainText));
}

void HeadlessSession::dumpOutput()
{
    m_output.flush();
    CliOutput::printError(QStringLiteral("quorlan-cli: there is no output window to dump here"));
}

void HeadlessSession::sendLine(const QString& line)
{
    // An empty line is the bare Return key: it reaches the server as a lone carriage return.
    if (line.isEmpty())
        m_session.sendRaw(QStringLiteral("\r"));
    else
        m_session.sendTypedCommand(line);
}

void HeadlessSession::closeForSignal(int signalNumber)
{
    if (!m_signalNumber)
        m_signalNumber = signalNumber;
    if (m_exitStatus)
        return;
    // Reports DisconnectComplete, which ends the run.
    m_session.close();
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
