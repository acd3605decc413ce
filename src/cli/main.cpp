/*
 * Creates the core application, then takes the first argument after the program name as the
 * command and hands the rest to it.
 */
#include "cli/CheckCommand.h"
#include "cli/CliOutput.h"
#include "cli/ConnectCommand.h"

#include <QCoreApplication>

namespace {

const char* const usage =
    "usage: quorlan-cli check FILE [--write OUT] | connect WORLD [--prefs FILE] [--html]";

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorlan-cli"));

    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return CliOutput::fail(QString::fromLatin1(usage));
    // Removing the command leaves the program name first, so each command's parser sees the list
    // as if it were called alone: "quorlan-cli connect w.xml" becomes ["quorlan-cli", "w.xml"].
    const QString command = arguments.takeAt(1);
    if (command == u"check")
        return CheckCommand::run(arguments);
    if (command == u"connect")
        return ConnectCommand::run(arguments);
    if (command == u"--help" || command == u"-h") {
        CliOutput::print(QString::fromLatin1(usage));
        return 0;
    }
    return CliOutput::fail(
        QStringLiteral("unknown command \"%1\"; %2").arg(command, QString::fromLatin1(usage)));
}
