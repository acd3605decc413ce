/*
 * Runs the step every command shares first: it parses the arguments, answers help, and insists on
 * exactly one file.
 */
#include "cli/CommandArguments.h"

#include "cli/CliOutput.h"

#include <QCommandLineParser>

std::optional<int> CommandArguments::parseWithOneFile(QCommandLineParser& parser,
                                                      const QStringList& arguments,
                                                      const QString& oneFileMissing)
{
    if (!parser.parse(arguments))
        return CliOutput::fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        CliOutput::print(parser.helpText());
        return 0;
    }
    // Both zero files and two or more end here, with the caller's message.
    if (parser.positionalArguments().size() != 1)
        return CliOutput::fail(oneFileMissing);
    return std::nullopt;
}
