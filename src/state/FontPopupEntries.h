#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The items of a font pop-up: the desktop's families, and first, when the world names a family
// the desktop lacks, that family marked "(not installed)", so the world keeps it until the player
// picks another.
class FontPopupEntries {
public:
    struct Entry {
        QString title;
        QString family;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static std::vector<Entry> entriesFor(const QStringList& families, const QString& worldFamily);
    // The item showing `worldFamily`, or -1.
    static int indexOf(const std::vector<Entry>& entries, const QString& worldFamily);
};
