#include "model/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

Error notRegularFile()
{
    return Error{QStringLiteral("not a regular file")};
}

Error tooLarge(qint64 size)
{
    return Error{QStringLiteral("too large (%1 bytes; the limit is %2 MiB)")
                     .arg(size)
                     .arg(WholeFile::maximumSize / (1024 * 1024))};
}

} // namespace

Result<QByteArray> WholeFile::read(const QString& path)
{
    // Checked here, since Qt warns on the console about a file without a name.
    if (path.isEmpty())
        return Error{QStringLiteral("No file name")};
    // Before opening: opening a pipe to read waits for a writer. A missing file is left to the
    // open, which names the reason.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return notRegularFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{file.errorString()};
    // Whatever the path has become meanwhile, only a file with a size is read, and never more
    // than the limit.
    if (file.isSequential())
        return notRegularFile();
    if (file.size() > maximumSize)
        return tooLarge(file.size());
    QByteArray bytes = file.read(maximumSize + 1);
    if (file.error() != QFileDevice::NoError)
        return Error{file.errorString()};
    if (bytes.size() > maximumSize)
        return tooLarge(file.size());
    return bytes;
}
