#include "cli/ConnectCommand.h"

#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/HeadlessSession.h"
#include "model/ConsoleWriter.h"
#include "model/Diagnostics.h"
#include "model/QtMessageConsole.h"
#include "model/WholeFile.h"
#include "state/AppContext.h"
#include "worldDocument/Document.h"

#include <QCommandLineParser>
#include <QLoggingCategory>

#include <optional>

namespace {

// A preferences file named on the command line is read or refused, never quietly replaced by the
// user's own or the shipped ones.
std::optional<QString> refusalOfPreferencesFile(const QString& path)
{
    const Result<QByteArray> bytes = WholeFile::read(path);
    if (!bytes)
        return QStringLiteral("cannot open preferences %1: %2").arg(path, bytes.error().message);
    if (XmlSelection::fromBytes(*bytes).select(AppPreferences::xmlElementName()).isEmpty())
        return QStringLiteral("cannot open preferences %1: not a preferences file").arg(path);
    return std::nullopt;
}

// Standard output carries the session's text alone; the readers' and converter's notes go to
// standard error, each kind once and never waiting for a reader there, as do Qt's own messages.
// The components' log stays quiet unless QT_LOGGING_RULES asks for it.
void keepStandardOutputForTheSession()
{
    Diagnostics::setConsole(ConsoleWriter::standardError());
    QtMessageConsole::install();
    QLoggingCategory::setFilterRules(QStringLiteral("quorlan2.info=false"));
}

} // namespace

int ConnectCommand::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Connects to a world, prints what it sends as plain text (or as HTML with "
                       "--html) and sends each line of standard input as a command."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("world"), QStringLiteral("The world document."));
    const QCommandLineOption prefsOption(
        QStringLiteral("prefs"),
        QStringLiteral("Take the universal triggers and macros from <file> instead of the user's "
                       "preferences."),
        QStringLiteral("file"));
    parser.addOption(prefsOption);
    const QCommandLineOption htmlOption(
        QStringLiteral("html"),
        QStringLiteral("Print each piece of output as the HTML the output window would show, one "
                       "per line, instead of plain text."));
    parser.addOption(htmlOption);
    if (const std::optional<int> stop = CommandArguments::parseWithOneFile(
            parser, arguments, QStringLiteral("connect needs exactly one world document")))
        return *stop;

    keepStandardOutputForTheSession();

    const QString worldPath = parser.positionalArguments().constFirst();
    Document document;
    if (const Result<void> read = document.readFromFile(worldPath); !read)
        return CliOutput::fail(
            QStringLiteral("cannot open %1: %2").arg(worldPath, read.error().message));

    PreferencesFiles preferences = PreferencesFiles::standard();
    if (parser.isSet(prefsOption)) {
        const QString path = parser.value(prefsOption);
        if (const std::optional<QString> refusal = refusalOfPreferencesFile(path))
            return CliOutput::fail(*refusal);
        preferences = PreferencesFiles{path, QString(), QString()};
    }
    // Read only: nothing here changes the preferences, and nothing writes them back.
    AppContext context(preferences);
    context.loadPreferences();

    HeadlessSession session(document, context,
                            parser.isSet(htmlOption) ? ConsoleOutput::Form::html
                                                     : ConsoleOutput::Form::plainText);
    const int status = session.run();
    Diagnostics::reportRepeats();
    return status;
}
