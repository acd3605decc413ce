#include "app/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int handOffTimeoutMs = 3000;
constexpr QStringView socketName = u"instance";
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

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
{}

SingleInstance::~SingleInstance() = default;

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

bool SingleInstance::handOff(const QStringList& files)
{
    if (m_socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(handOffTimeoutMs) || !peerIsThisUser(socket))
        return false;
    QByteArray request;
    QDataStream stream(&request, QIODevice::WriteOnly);
    stream << files;
    socket.write(request);
    if (!socket.waitForBytesWritten(handOffTimeoutMs))
        return false;
    // The answer says the files arrived; without it this launch opens them itself.
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(handOffTimeoutMs))
            return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == accepted;
}

bool SingleInstance::listen()
{
    if (m_socketPath.isEmpty())
        return false;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (m_server->listen(m_socketPath))
        return true;
    // A socket left by an instance that crashed: no one answered on it in handOff().
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(m_socketPath);
        if (m_server->listen(m_socketPath))
            return true;
    }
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
