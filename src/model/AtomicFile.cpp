#include "model/AtomicFile.h"

#include "model/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// The temporary file beside the target, made fresh: never one that was there before, never
// through a link.
std::optional<std::pair<QString, FileDescriptor>> createTemporaryBeside(const QString& target,
                                                                        Error& error)
{
    static constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QString name =
            QStringLiteral("%1.%2.tmp")
                .arg(target)
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // 0666: the umask decides a new file's permissions, as for any file the user creates.
        const int descriptor = ::open(nativePath(name).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor != -1)
            return std::pair(name, FileDescriptor(descriptor));
        if (errno != EEXIST) {
            error = FileDescriptor::lastError();
            return std::nullopt;
        }
    }
    error = FileDescriptor::lastError();
    return std::nullopt;
}

Result<void> fill(FileDescriptor& file, const QByteArray& bytes,
                  const std::optional<mode_t>& permissions)
{
    if (permissions && ::fchmod(file.get(), *permissions) != 0)
        return FileDescriptor::lastError();
    if (Result<void> written = file.writeAll(bytes); !written)
        return written;
    return file.syncAndClose();
}

// So that the rename itself survives a power cut; nothing is lost if it cannot be done.
void syncFolderOf(const QString& path)
{
    const int folder = ::open(nativePath(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder != -1) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

Result<void> AtomicFile::write(const QString& path, const QByteArray& bytes)
{
    // QFileInfo follows symbolic links: the file behind a link is the one replaced.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Error{QStringLiteral("not a regular file, so it is not replaced")};
    const QString target = info.exists() ? info.canonicalFilePath() : path;
    std::optional<mode_t> permissions;
    if (info.exists()) {
        // A file the user made read-only stays as it is.
        if (::access(nativePath(target).constData(), W_OK) != 0)
            return FileDescriptor::lastError();
        struct stat status {};
        if (::stat(nativePath(target).constData(), &status) != 0)
            return FileDescriptor::lastError();
        permissions = status.st_mode & 07777;
    }

    Error error;
    auto temporary = createTemporaryBeside(target, error);
    if (!temporary)
        return error;
    auto& [temporaryPath, file] = *temporary;
    Result<void> done = fill(file, bytes, permissions);
    if (done &&
        ::rename(nativePath(temporaryPath).constData(), nativePath(target).constData()) != 0)
        done = FileDescriptor::lastError();
    if (!done) {
        ::unlink(nativePath(temporaryPath).constData());
        return done;
    }
    syncFolderOf(target);
    return {};
}
