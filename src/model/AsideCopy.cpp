#include "model/AsideCopy.h"

#include "model/FileDescriptor.h"
#include "model/WholeFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

Error cannotKeep(const QString& path, const QString& reason)
{
    return Error{QStringLiteral("Cannot keep a copy of %1: %2").arg(path, reason)};
}

} // namespace

Result<QString> AsideCopy::keep(const QString& path, QStringView suffix)
{
    // WholeFile turns away pipes and devices before opening them: opening a pipe to read waits
    // for a writer, which at quit would hang the application.
    const Result<QByteArray> bytes = WholeFile::read(path);
    if (!bytes)
        return cannotKeep(path, bytes.error().message);

    static constexpr int attempts = 100;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QString aside = path + suffix.toString();
        if (attempt > 1)
            aside += u'-' + QString::number(attempt);
        const QByteArray nativeAside = QFile::encodeName(aside);
        // The same content kept before (by an earlier run that never came to replace the file)
        // is not kept twice.
        if (const Result<QByteArray> earlier = WholeFile::read(aside);
            earlier && *earlier == *bytes)
            return aside;
        FileDescriptor copy(::open(nativeAside.constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy.isOpen()) {
            if (errno == EEXIST)
                continue;
            return cannotKeep(path, FileDescriptor::lastError().message);
        }
        Result<void> written = copy.writeAll(*bytes);
        if (written)
            written = copy.syncAndClose();
        if (!written) {
            copy.close();
            ::unlink(nativeAside.constData());
            return cannotKeep(path, written.error().message);
        }
        return aside;
    }
    return cannotKeep(path, QStringLiteral("too many copies exist."));
}
