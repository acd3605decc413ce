#include "cli/ConsoleOutput.h"

#include "cli/CliOutput.h"
#include "cli/OutputBuffer.h"

ConsoleOutput::ConsoleOutput(OutputBuffer& output, Form form)
    : m_output(output)
    , m_form(form)
{}

void ConsoleOutput::appendPlainText(const QString& text)
{
    m_output.append(text);
}

void ConsoleOutput::runScript(const QString&) {}

void ConsoleOutput::appendFragment(const QString& html)
{
    // A fragment holds no line ends of its own ("<br>" stands for them), so one line each.
    m_output.append(html + u'\n');
}

void ConsoleOutput::dumpDocument(const QString&)
{
    m_output.flush();
    CliOutput::printError(QStringLiteral("quorlan-cli: there is no output window to dump here"));
}
