#include "model/PrefsFlags.h"
#include "state/AppContext.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The application launched without files, as a user would, with folders of its own and no
// display. With no window to open it ends at once; a dialog or a window would keep it running.
class StartupTest : public testing::Test {
protected:
    QString preferencesFolder() const { return home.filePath(u"config/quorlan"_s); }
    QString preferencesFile() const
    {
        return PreferencesFiles::inFolder(preferencesFolder()).currentPath;
    }

    void writePreferences(PrefsFlags flags)
    {
        ASSERT_TRUE(QDir().mkpath(preferencesFolder()));
        AppContext context(PreferencesFiles::inFolder(preferencesFolder()));
        context.prefs().setFlags(flags);
        context.savePreferences();
        ASSERT_TRUE(QFile::exists(preferencesFile()));
    }

    void launch(bool underTestHarness)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QUORLAN_TEST_HARNESS"_s);
        if (underTestHarness)
            environment.insert(u"QUORLAN_TEST_HARNESS"_s, u"1"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, home.filePath(u"runtime"_s));
        environment.insert(u"XDG_STATE_HOME"_s, home.filePath(u"state"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QDir().mkpath(home.filePath(u"runtime"_s));
        QFile::setPermissions(home.filePath(u"runtime"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        process.start(QStringLiteral(QUORLAN_APP_PATH), {});
        ASSERT_TRUE(process.waitForStarted(30000));
    }

    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(30000);
        }
    }

    QTemporaryDir home;
    QProcess process;
};

TEST_F(StartupTest, WithoutStartUpWindowsItOpensNoDialogAndEnds)
{
    writePreferences(PrefsFlags(0x80));
    launch(false);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST_F(StartupTest, UnderTheTestHarnessTheDefaultPreferencesOpenNothing)
{
    launch(true);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(preferencesFile()));
}

} // namespace
