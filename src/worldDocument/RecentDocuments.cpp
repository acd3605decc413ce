/*
 * Keeps the recent-document list as one string list under a single settings key.
 */
#include "worldDocument/RecentDocuments.h"

#include <QSettings>

QStringList RecentDocuments::paths() const
{
    return QSettings().value(settingsKey.toString()).toStringList();
}

void RecentDocuments::add(const QString& path)
{
    QStringList list = paths();
    // Removing before prepending moves a repeated path to the front, and paths beyond maxCount
    // fall off the end.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > maxCount)
        list.removeLast();
    QSettings().setValue(settingsKey.toString(), list);
}

void RecentDocuments::clear()
{
    QSettings().remove(settingsKey.toString());
}
