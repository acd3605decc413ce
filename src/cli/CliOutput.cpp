/*
 * Writes each line as UTF-8 to standard output or standard error and flushes it at once, so the
 * two streams keep their order on a terminal.
 */
#include "cli/CliOutput.h"

#include <cstdio>

namespace {

void writeLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // A line feed is added only when the line lacks one, so "a" and "a\n" print alike.
    if (!line.endsWith(u'\n'))
        std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

void CliOutput::print(const QString& line)
{
    writeLine(stdout, line);
}

void CliOutput::printError(const QString& line)
{
    writeLine(stderr, line);
}

int CliOutput::fail(const QString& message)
{
    writeLine(stderr, QStringLiteral("quorlan-cli: ") + message);
    return 1;
}
