/*
 * Tests SingleInstance, which lets one running application receive the files of later launches
 * over a local socket guarded by a lock file. Helpers build each state a later launch may meet.
 * InstanceOnThread runs a real instance on a thread of its own, so it answers while the test
 * blocks in start. StalledInstance holds the lock and takes connections without ever reading them.
 * leaveDeadInstance leaves an unanswered socket and a lock file that no one holds. lockIsHeld and
 * socketFile show afterwards who owns the lock and whether the socket file was replaced.
 */
#include "app/SingleInstance.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

TEST(SingleInstance, ALaterLaunchHandsItsFilesToTheRunningOne)
{
    qtTestApplication();
    QTemporaryDir runtime;
    // Creates the private folder that the child process's XDG_RUNTIME_DIR places its socket in.
    ASSERT_TRUE(SingleInstance::prepareFolder(runtime.filePath(u"quorlan"_s)));
    SingleInstance running(runtime.filePath(u"quorlan/instance"_s));
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    // The application itself, launched as a user would, under the same runtime folder; it waits
    // for the answer, so it cannot run in this process.
    QProcess later;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    environment.insert(u"XDG_STATE_HOME"_s, runtime.filePath(u"state"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    later.setProcessEnvironment(environment);
    later.setWorkingDirectory(runtime.path());
    // The relative name must arrive resolved against the child's working directory, which is the
    // runtime folder.
    later.start(QStringLiteral(QUORLAN_APP_PATH), {u"Castle.world"_s});

    // The wait is long because the child has to start up before it connects.
    ASSERT_TRUE(received.wait(30000));
    EXPECT_EQ(received.front().front().toStringList(),
              QStringList{runtime.filePath(u"Castle.world"_s)});
    // The later launch ends normally, with exit code 0, once its files have been handed off.
    ASSERT_TRUE(later.waitForFinished(30000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
}

TEST(SingleInstance, WithNoOneRunningTheLaunchBecomesTheInstance)
{
    qtTestApplication();
    QTemporaryDir runtime;
    const QString socket = runtime.filePath(u"instance"_s);
    {
        // An instance that listened and then ended; the file created next stands at its socket
        // path.
        SingleInstance ended(socket);
        ASSERT_TRUE(ended.listen());
    }
    // What an instance that died leaves behind: a name that no one answers on.
    QFile(socket).open(QIODevice::WriteOnly);

    SingleInstance launch(socket);
    // handOff fails because nothing answers, and listen still succeeds at the same path over the
    // file left there.
    EXPECT_FALSE(launch.handOff({u"/worlds/Castle.world"_s}));
    EXPECT_TRUE(launch.listen());
}

// A running instance on a thread of its own, so it answers while the test's launch waits.
class InstanceOnThread {
public:
    // m_context lives on m_thread, so each onThread call runs there; the instance is created there
    // too and uses that thread's event loop.
    explicit InstanceOnThread(const QString& socket)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        onThread([this, socket] {
            m_instance = std::make_unique<SingleInstance>(socket);
            m_listening = m_instance->listen();
            // Files are appended on the thread, and received() reads them there as well, so
            // m_received is only touched from m_thread.
            QObject::connect(m_instance.get(), &SingleInstance::filesReceived, &m_context,
                             [this](const QStringList& files) { m_received << files; });
        });
    }
    ~InstanceOnThread()
    {
        // The instance is destroyed on the thread that made it, before that thread stops.
        onThread([this] { m_instance.reset(); });
        m_thread.quit();
        m_thread.wait();
    }

    bool listening() const { return m_listening; }
    QStringList received()
    {
        QStringList files;
        onThread([&] { files = m_received; });
        return files;
    }

private:
    void onThread(const std::function<void()>& call)
    {
        // Blocks until the call has finished on m_thread, so it must be called from another
        // thread.
        QMetaObject::invokeMethod(&m_context, call, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    std::unique_ptr<SingleInstance> m_instance;
    bool m_listening = false;
    QStringList m_received;
};

// An instance that hangs: it holds the lock and its socket takes connections, but it never reads.
class StalledInstance {
public:
    explicit StalledInstance(const QString& socket)
        : m_lockFile(::open(QFile::encodeName(SingleInstance::lockPathFor(socket)).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // Non-blocking, so ready() reports false rather than hanging when another process already
        // holds the lock.
        m_locked = m_lockFile >= 0 && ::flock(m_lockFile, LOCK_EX | LOCK_NB) == 0;
        m_listening = m_server.listen(socket);
    }
    ~StalledInstance()
    {
        if (m_lockFile >= 0)
            ::close(m_lockFile);
    }
    bool ready() const { return m_locked && m_listening; }

private:
    int m_lockFile;
    bool m_locked = false;
    bool m_listening = false;
    // Listens at the socket path, but nothing ever takes or reads its connections.
    QLocalServer m_server;
};

// What an instance that crashed leaves: its socket, which no one answers on, and its lock file,
// which no one holds.
bool leaveDeadInstance(const QString& socket)
{
    const int lockFile = ::open(QFile::encodeName(SingleInstance::lockPathFor(socket)).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Locking and then closing releases the lock at once, so the lock file exists but no one holds
    // it.
    if (lockFile < 0 || ::flock(lockFile, LOCK_EX) != 0)
        return false;
    ::close(lockFile);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socket);
    // sun_path must fit the path and its terminating zero, which the zeroed address supplies.
    if (listener < 0 || path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    const bool bound =
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener, 1) == 0;
    ::close(listener);
    return bound;
}

bool lockIsHeld(const QString& socket)
{
    const int file = ::open(QFile::encodeName(SingleInstance::lockPathFor(socket)).constData(),
                            O_RDWR | O_CLOEXEC);
    if (file < 0)
        return false;
    // A failed non-blocking attempt means someone else holds the lock; if the attempt succeeded,
    // close releases it again.
    const bool held = ::flock(file, LOCK_EX | LOCK_NB) != 0;
    ::close(file);
    return held;
}

// Which socket is at the path: while a socket lives, one made anew there is another file.
ino_t socketFile(const QString& socket)
{
    struct stat status {};
    // 0 when nothing is at the path.
    return ::stat(QFile::encodeName(socket).constData(), &status) == 0 ? status.st_ino : 0;
}

TEST(SingleInstance, OnlyALaunchThatGetsTheLockBecomesTheInstance)
{
    qtTestApplication();
    enum class Running { none, live, stalled, dead };
    struct Case {
        const char* what;
        Running running;
        SingleInstance::Start expected;
        // The running one keeps its socket; else the launch listens there now.
        bool socketKept;
    };
    const QStringList files{u"/worlds/Castle.world"_s};
    for (const Case& c : {
             // start runs here when there is no instance or a dead one, hands off to a live
             // instance, and reports busy for a stalled one.
             Case{"no instance", Running::none, SingleInstance::Start::runHere, false},
             Case{"a live instance", Running::live, SingleInstance::Start::handedOff, true},
             // However long it hangs, it is not replaced.
             Case{"a stalled instance", Running::stalled, SingleInstance::Start::busy, true},
             Case{"a dead instance", Running::dead, SingleInstance::Start::runHere, false},
         }) {
        SCOPED_TRACE(c.what);
        QTemporaryDir runtime;
        const QString socket = runtime.filePath(u"instance"_s);
        std::optional<InstanceOnThread> live;
        std::optional<StalledInstance> stalled;
        switch (c.running) {
        case Running::none:
            break;
        case Running::live:
            live.emplace(socket);
            ASSERT_TRUE(live->listening());
            break;
        case Running::stalled:
            stalled.emplace(socket);
            ASSERT_TRUE(stalled->ready());
            break;
        case Running::dead:
            ASSERT_TRUE(leaveDeadInstance(socket));
            break;
        }
        // The inode is taken before the launch, to tell afterwards whether the socket file was
        // replaced.
        const ino_t before = socketFile(socket);

        SingleInstance launch(socket);
        // Keeps the wait in the stalled case short.
        launch.setPatience(std::chrono::milliseconds(1500));
        EXPECT_EQ(launch.start(files), c.expected);

        QLocalSocket probe;
        probe.connectToServer(socket);
        // In every case something answers at the path afterwards: either the kept instance or the
        // launch itself.
        EXPECT_TRUE(probe.waitForConnected(1000));
        if (c.socketKept) {
            EXPECT_EQ(socketFile(socket), before);
        }
        // The lock is held after every case, by the running instance or by the launch that now
        // runs here.
        EXPECT_TRUE(lockIsHeld(socket));
        if (live) {
            // Only the live instance receives the files.
            EXPECT_EQ(live->received(), files);
        }
    }
}

TEST(SingleInstance, TheSocketFolderMustBeTheUsersAlone)
{
    QTemporaryDir parent;
    struct Case {
        const char* what;
        QFile::Permissions permissions;
        bool accepted;
    };
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const Case& c :
         {Case{"private", owner, true},
          Case{"others may enter", owner | QFile::ReadOther | QFile::ExeOther, false}}) {
        SCOPED_TRACE(c.what);
        const QString folder = parent.filePath(QString::fromUtf8(c.what));
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, c.permissions));
        EXPECT_EQ(SingleInstance::prepareFolder(folder), c.accepted);
    }
    const QString made = parent.filePath(u"made"_s);
    // A folder that does not exist yet is created, with mode 0700.
    EXPECT_TRUE(SingleInstance::prepareFolder(made));
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(made).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Someone else's link to a folder of ours is not our folder.
    const QString link = parent.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(made, link));
    // A symlink is refused even when it points to a folder that was accepted.
    EXPECT_FALSE(SingleInstance::prepareFolder(link));
}

} // namespace
