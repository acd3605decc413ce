#include "app/SingleInstance.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(SingleInstance, ALaterLaunchHandsItsFilesToTheRunningOne)
{
    qtTestApplication();
    QTemporaryDir runtime;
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
    later.start(QStringLiteral(QUORLAN_APP_PATH), {u"Castle.world"_s});

    ASSERT_TRUE(received.wait(30000));
    EXPECT_EQ(received.front().front().toStringList(),
              QStringList{runtime.filePath(u"Castle.world"_s)});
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
        SingleInstance ended(socket);
        ASSERT_TRUE(ended.listen());
    }
    // What an instance that died leaves behind: a name that no one answers on.
    QFile(socket).open(QIODevice::WriteOnly);

    SingleInstance launch(socket);
    EXPECT_FALSE(launch.handOff({u"/worlds/Castle.world"_s}));
    EXPECT_TRUE(launch.listen());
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
    EXPECT_TRUE(SingleInstance::prepareFolder(made));
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(made).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Someone else's link to a folder of ours is not our folder.
    const QString link = parent.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(made, link));
    EXPECT_FALSE(SingleInstance::prepareFolder(link));
}

} // namespace
