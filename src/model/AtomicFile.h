#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>

// Writing a whole file so that it is either replaced completely or left as it was: the bytes go
// to a temporary file in the same folder, which is renamed over the old one once complete. Only a
// regular file (or the one a symbolic link leads to) is replaced: a device, pipe, socket or folder
// at the path is refused, since the rename would put a regular file in its place.
class AtomicFile {
public:
    static Result<void> write(const QString& path, const QByteArray& bytes);
};
