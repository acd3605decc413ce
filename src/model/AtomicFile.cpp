#include "model/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

Result<void> AtomicFile::write(const QString& path, const QByteArray& bytes)
{
    // QFileInfo follows symbolic links, as QSaveFile does when it picks the file to replace.
    if (const QFileInfo info(path); info.exists() && !info.isFile())
        return Error{QStringLiteral("not a regular file, so it is not replaced")};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{file.errorString()};
    // The explicit flush matters: commit() flushes too, but ignores a failure there and renames
    // the short file over the old one, so a full disk would lose the file (QTBUG-75077).
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return Error{file.errorString()};
    return {};
}
