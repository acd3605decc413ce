#pragma once

#include <QString>
#include <QStringList>

// What a session window shows of its document's file: the name in the title, the modified
// marker, one line saying why the document cannot be saved in place, and which File menu items
// can act.
struct DocumentWindowState {
    // "Castle.world", "Untitled 2": the title is the part before the first ".".
    QString displayName;
    // Empty while the document has never been saved.
    QString filePath;
    bool modified = false;
    QString notice;
    bool canSave = false;
    bool canRevert = false;
    QStringList recentFiles;
};
