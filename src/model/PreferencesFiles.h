#pragma once

#include <QString>
#include <QStringView>

// Where the preferences live: the current file (read and written), the legacy file of older
// versions (read only) and the defaults shipped with the application. Tests and tools choose their
// own folder; the application uses the user's configuration folder.
struct PreferencesFiles {
    static constexpr QStringView currentFileName = u"Quorlan2 Prefs";
    static constexpr QStringView legacyFileName = u"Quorlan 2.0 Prefs";
    static constexpr QStringView defaultResourcePath = u":/StartupPreferences.xml";
    static constexpr QStringView folderName = u"quorlan";

    QString currentPath;
    QString legacyPath;
    QString defaultResource;

    // Quorlan's folder in the user's XDG configuration folder ("~/.config/quorlan"), whichever
    // program asks, so the headless client reads the preferences the desktop application keeps.
    // Without a configuration folder both paths are empty: nothing is read from or written to the
    // working folder by accident.
    static PreferencesFiles standard();

    // Both files in `folder`, with the shipped defaults.
    static PreferencesFiles inFolder(const QString& folder);
};
