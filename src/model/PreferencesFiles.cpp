#include "model/PreferencesFiles.h"

#include <QDir>
#include <QStandardPaths>

PreferencesFiles PreferencesFiles::standard()
{
    // Not AppConfigLocation: that is named after the running program, and every program of
    // Quorlan's shares the one set of preferences.
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (configFolder.isEmpty())
        return {QString(), QString(), defaultResourcePath.toString()};
    return inFolder(QDir(configFolder).filePath(folderName.toString()));
}

PreferencesFiles PreferencesFiles::inFolder(const QString& folder)
{
    const QDir dir(folder);
    return {dir.filePath(currentFileName.toString()), dir.filePath(legacyFileName.toString()),
            defaultResourcePath.toString()};
}
