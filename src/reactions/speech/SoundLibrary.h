#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The sounds a trigger can name: the bundled "Click", then every sound file below the sound
// folders, in folder order. A name stands for the first file that bears it.
class SoundLibrary {
public:
    static constexpr QStringView clickName = u"Click";

    // The user's and the system's sound folders of the freedesktop layout.
    static QStringList standardFolders();

    // `clickFile` is the bundled click; it may be empty where none is bundled.
    SoundLibrary(QString clickFile, QStringList folders);

    // Looks at the folders again, so sounds added since show up.
    QStringList soundNames();
    // The file a name stands for; nothing when no sound has that name.
    std::optional<QString> fileOf(const QString& name);

private:
    struct Sound {
        QString name;
        QString filePath;
    };

    void rescan();
    void addFolder(const QString& folder);

    QString m_clickFile;
    QStringList m_folders;
    std::vector<Sound> m_sounds;
    bool m_scanned = false;
};
