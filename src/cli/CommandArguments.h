#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

// The argument handling every quorlan-cli command shares: each works on exactly one file.
class CommandArguments {
public:
    // Parses `arguments` with `parser`, which has its options and its help option already.
    // Returns the exit status to stop with at once: 0 once the help is printed, or the failing
    // status once a parse error, or `oneFileMissing` when not exactly one file is named, is
    // reported. None: go on with `parser.positionalArguments().constFirst()`.
    static std::optional<int> parseWithOneFile(QCommandLineParser& parser,
                                               const QStringList& arguments,
                                               const QString& oneFileMissing);
};
