#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>

// Writing a whole file so that it is either replaced completely or left as it was: the bytes go
// to a temporary file in the same folder, which is renamed over the old one once complete and on
// the disk. Only a regular file (or the one a symbolic link leads to) is replaced: a device, pipe,
// socket or folder at the path is refused, since the rename would put a regular file in its place.
// The new file keeps the old one's permissions. A failure names the system's reason ("No space
// left on device").
class AtomicFile {
public:
    static Result<void> write(const QString& path, const QByteArray& bytes);
};
