/*
 * Decides the logging pane's outcomes: it suffixes a bare file name, gives the message of the
 * first failing check for why a session would not be logged, and makes an empty log file when none
 * is there.
 */
#include "state/LogFileSettings.h"

#include <QFile>
#include <QFileInfo>

QString LogFileSettings::withLogSuffix(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // "notes" becomes "notes.txt" and "notes." becomes "notes.txt" without a double dot. A name
    // with any suffix, such as "notes.md", is kept as typed, though whyNotLogged then refuses it.
    return path.endsWith(u'.') ? path + QStringLiteral("txt") : path + QStringLiteral(".txt");
}

QString LogFileSettings::whyNotLogged(bool loggingEnabled, const QString& path)
{
    if (!loggingEnabled)
        return QStringLiteral("The session is not logged: logging is switched off.");
    if (path.isEmpty())
        return QStringLiteral("The session is not logged: no log file is set.");
    // The test is case-sensitive, so "LOG.TXT" is refused.
    if (!path.endsWith(QLatin1String(".txt")) && !path.endsWith(QLatin1String(".log")))
        return QStringLiteral(
            "The session is not logged: a log file's name must end in \".txt\" or \".log\".");
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so the link test must come first or a link to a real file
    // would pass.
    if (info.isSymLink())
        return QStringLiteral(
            "The session is not logged: the log file is a link; set the file itself.");
    if (!info.exists())
        return QStringLiteral("The session is not logged: the log file does not exist.");
    if (!info.isFile())
        return QStringLiteral("The session is not logged: the log file is not a plain file.");
    return {};
}

Result<void> LogFileSettings::createLogFile(const QString& path)
{
    const QFileInfo info(path);
    // Even a dangling link is left alone. NewOnly makes the open fail rather than truncate if a
    // file appears in between.
    if (info.exists() || info.isSymLink())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Error{QStringLiteral("The log file could not be made: ") + file.errorString()};
    return {};
}
