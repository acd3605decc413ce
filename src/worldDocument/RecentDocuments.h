#pragma once

#include <QString>
#include <QStringList>

// The documents opened or saved last, newest first, kept in the application's settings so that
// the Open Recent menu survives a restart.
class RecentDocuments {
public:
    static constexpr int maxCount = 10;
    static constexpr QStringView settingsKey = u"recentDocuments";

    QStringList paths() const;
    // Puts the path first, once.
    void add(const QString& path);
    void clear();
};
