#include "output/SessionLog.h"

#include "model/Diagnostics.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A world document can come from anyone, so its log path must not be able to reach the user's
// other files: only the kind of file the settings pane offers qualifies.
bool hasLogFileName(const QString& path)
{
    return path.endsWith(QLatin1String(".txt")) || path.endsWith(QLatin1String(".log"));
}

// Turns devices, folders and links away before opening anything: opening some devices has
// effects of its own. The descriptor is checked again after the open, as the path can change
// between the two.
bool looksLikeLogFile(const QString& path)
{
    const QFileInfo info(path);
    return hasLogFileName(path) && !info.isSymLink() && info.isFile();
}

// O_NONBLOCK keeps a FIFO swapped in after the check from blocking the session until a reader
// comes; it has no effect on a regular file. Read access, where the file allows it, tells whether
// an overwriting log started the file.
int openWithoutFollowingLinks(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    static constexpr int flags = O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int descriptor = ::open(nativePath.constData(), O_RDWR | flags);
    if (descriptor != -1 || errno != EACCES)
        return descriptor;
    return ::open(nativePath.constData(), O_WRONLY | flags);
}

bool isRegularFile(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Emptying the file loses nothing: it is empty, or it holds an earlier session of a log that
// would have been emptied anyway.
bool mayBeEmptied(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    if (status.st_size == 0)
        return true;
    constexpr qsizetype headerSize = sizeof(SessionLog::overwriteHeader) - 1;
    char start[headerSize];
    return ::pread(descriptor, start, headerSize, 0) == headerSize &&
           std::memcmp(start, SessionLog::overwriteHeader, headerSize) == 0;
}

bool startAfresh(const FileDescriptor& file)
{
    return ::ftruncate(file.get(), 0) == 0 &&
           file.writeAll(QByteArray(SessionLog::overwriteHeader));
}

bool prepareForWriting(const FileDescriptor& file, LoggingType type, const QString& path)
{
    if (!isRegularFile(file.get()))
        return false;
    if (type == LoggingType::overwrite) {
        if (mayBeEmptied(file.get())) {
            if (!startAfresh(file))
                return false;
        } else {
            Diagnostics::print(QStringLiteral("appending to the log file %1: an overwriting log "
                                              "empties only a file it started")
                                   .arg(path));
        }
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    return flags != -1 && ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

SessionLog::SessionLog() = default;

SessionLog::~SessionLog()
{
    close();
}

void SessionLog::setLogging(const World& world)
{
    close();
    if (world.logfilePath().isEmpty() || !world.loggingEnabled())
        return;
    open(world.logfilePath(), world.loggingType());
}

bool SessionLog::isOpen() const
{
    return m_file.isOpen();
}

void SessionLog::write(const QString& plainText)
{
    if (!isOpen())
        return;
    QStringEncoder encoder(QStringEncoder::Utf8);
    const QByteArray bytes = encoder.encode(plainText);
    // Text that does not encode (a lone surrogate) is left out rather than logged garbled.
    if (encoder.hasError())
        return;
    // Unbuffered, so a failure shows here, and the log is complete if the program dies.
    if (const Result<void> written = m_file.writeAll(bytes); !written) {
        Diagnostics::print(
            QStringLiteral("closing the log file %1: %2").arg(m_path, written.error().message));
        close();
    }
}

void SessionLog::close()
{
    m_file.close();
    m_path.clear();
}

bool SessionLog::open(const QString& path, LoggingType type)
{
    if (!looksLikeLogFile(path))
        return false;
    FileDescriptor file(openWithoutFollowingLinks(path));
    if (!file.isOpen() || !prepareForWriting(file, type, path))
        return false;
    m_file = std::move(file);
    m_path = path;
    return true;
}
