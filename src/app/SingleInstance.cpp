#include "app/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QStringView socketName = u"instance";
// An instance that holds the lock may not be listening yet, as it has only just started.
constexpr std::chrono::milliseconds retryPause{100};
constexpr char accepted = '\1';

bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                   &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

QString runtimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime)).isDir())
        return QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("quorlan"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("quorlan-%1").arg(getuid()));
}

int millisecondsLeft(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{}

// The socket goes before the lock: a launch that then takes the lock finds no socket to remove.
SingleInstance::~SingleInstance()
{
    m_server.reset();
    if (m_lockFile >= 0)
        ::close(m_lockFile);
}

QString SingleInstance::defaultSocketPath()
{
    const QString folder = runtimeFolder();
    if (!prepareFolder(folder))
        return {};
    return QDir(folder).filePath(socketName.toString());
}

bool SingleInstance::prepareFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat: a symbolic link planted by someone else is not our folder.
    struct stat status {};
    if (lstat(path.constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

QString SingleInstance::lockPathFor(const QString& socketPath)
{
    return socketPath + QStringLiteral(".lock");
}

SingleInstance::Start SingleInstance::start(const QStringList& files)
{
    if (m_socketPath.isEmpty())
        return Start::runHere;
    const QDeadlineTimer deadline(m_patience);
    for (;;) {
        switch (takeLock()) {
        case Lock::taken:
            listen();
            return Start::runHere;
        case Lock::unavailable:
            // Who runs cannot be told: this launch runs, and leaves the socket alone.
            return handOffBefore(files, deadline) ? Start::handedOff : Start::runHere;
        case Lock::heldByAnother:
            break;
        }
        if (handOffBefore(files, deadline))
            return Start::handedOff;
        if (deadline.hasExpired())
            return Start::busy;
        std::this_thread::sleep_for(retryPause);
    }
}

bool SingleInstance::handOff(const QStringList& files)
{
    return !m_socketPath.isEmpty() && handOffBefore(files, QDeadlineTimer(m_patience));
}

bool SingleInstance::handOffBefore(const QStringList& files, const QDeadlineTimer& deadline)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(millisecondsLeft(deadline)) || !peerIsThisUser(socket))
        return false;
    QByteArray request;
    QDataStream stream(&request, QIODevice::WriteOnly);
    stream << files;
    socket.write(request);
    if (!socket.waitForBytesWritten(millisecondsLeft(deadline)))
        return false;
    // The answer says the files arrived.
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(millisecondsLeft(deadline)))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == accepted;
}

// The lock is never given back while this object lives, and the file stays: removing it could
// let two launches lock two different files of the same name.
SingleInstance::Lock SingleInstance::takeLock()
{
    if (m_lockFile >= 0)
        return Lock::taken;
    // Close on exec: the web view's helper processes must not keep the lock alive after us.
    const int file = ::open(QFile::encodeName(lockPathFor(m_socketPath)).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
        return Lock::unavailable;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(file);
        return error == EWOULDBLOCK ? Lock::heldByAnother : Lock::unavailable;
    }
    m_lockFile = file;
    return Lock::taken;
}

bool SingleInstance::listen()
{
    if (m_socketPath.isEmpty() || takeLock() != Lock::taken)
        return false;
    if (m_server)
        return true;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    // With the lock held no other instance lives: a socket left here is a dead one's.
    QLocalServer::removeServer(m_socketPath);
    if (m_server->listen(m_socketPath))
        return true;
    m_server.reset();
    return false;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    QDataStream stream(socket);
    stream.startTransaction();
    QStringList files;
    stream >> files;
    if (!stream.commitTransaction())
        return;
    socket->putChar(accepted);
    socket->flush();
    socket->disconnectFromServer();
    emit filesReceived(files);
}
