#include "output/SessionLog.h"

#include <QFileInfo>
#include <QStringEncoder>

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
// comes; it has no effect on a regular file.
int openWithoutFollowingLinks(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    return ::open(nativePath.constData(),
                  O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

bool isRegularFile(int descriptor)
{
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

bool prepareForWriting(int descriptor, LoggingType type)
{
    if (!isRegularFile(descriptor))
        return false;
    if (type == LoggingType::overwrite && ::ftruncate(descriptor, 0) != 0)
        return false;
    const int flags = ::fcntl(descriptor, F_GETFL);
    return flags != -1 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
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
    // Unbuffered, so a short write shows here, and the log is complete if the program dies.
    if (m_file.write(bytes) != bytes.size())
        close();
}

void SessionLog::close()
{
    m_file.close();
}

bool SessionLog::open(const QString& path, LoggingType type)
{
    if (!looksLikeLogFile(path))
        return false;
    const int descriptor = openWithoutFollowingLinks(path);
    if (descriptor == -1)
        return false;
    if (!prepareForWriting(descriptor, type) ||
        !m_file.open(descriptor, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                     QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}
