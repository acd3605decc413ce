#include "PreferencesFiles.h"

#include <QDir>
#include <QStandardPaths>

PreferencesFiles PreferencesFiles::standard()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        return {QString(), QString(), defaultResourcePath.toString()};
    return inFolder(folder);
}

PreferencesFiles PreferencesFiles::inFolder(const QString& folder)
{
    const QDir dir(folder);
    return {dir.filePath(currentFileName.toString()), dir.filePath(legacyFileName.toString()),
            defaultResourcePath.toString()};
}
