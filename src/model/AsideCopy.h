#pragma once

#include "model/Result.h"

#include <QString>
#include <QStringView>

// A copy of a file, kept beside it before the file is replaced with something that holds less
// ("Quorlan2 Prefs.malformed"). An older copy is never replaced: the next free name is taken
// ("<path><suffix>-2", "-3", ...), since each copy holds what the user had at some point; a copy
// that already holds the same bytes serves again.
class AsideCopy {
public:
    // Copies the regular file at `path` (or the one a link leads to) and returns the copy's path.
    // Anything else at `path` (a pipe, a device, a folder) is refused at once, unread.
    static Result<QString> keep(const QString& path, QStringView suffix);
};
