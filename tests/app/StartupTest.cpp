#include "TestFiles.h"
#include "app/WindowStateFile.h"
#include "model/PrefsFlags.h"
#include "state/AppContext.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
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

// Ending at once with no window would look like a crash: the picker opens when nothing else would.
TEST_F(StartupTest, WithoutStartUpWindowsItStillOpensAWindowRatherThanEnding)
{
    writePreferences(PrefsFlags(0x80));
    launch(false);
    EXPECT_FALSE(process.waitForFinished(5000));
    EXPECT_EQ(process.state(), QProcess::Running);
}

TEST_F(StartupTest, UnderTheTestHarnessTheDefaultPreferencesOpenNothing)
{
    launch(true);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(preferencesFile()));
}

// Qt read what it could of a damaged window-state file and wrote back only that when a window next
// saved its frame. The file is now copied aside first, once.
TEST(WindowStateFile, ADamagedFileIsKeptBeforeItIsWrittenAgain)
{
    struct Case {
        const char* description;
        QByteArray bytes;
        bool damaged;
    };
    for (const Case& c : {
             Case{"a line without a value",
                  "[General]\nEventsWindowFrame=@ByteArray(abc)\nhalf a line\n", true},
             Case{"a section without its bracket", "[General\nEventsWindowFrame=1\n", true},
             Case{"stray bytes", QByteArray("\xff\xfe\0\1[General]\nA=1\n", 17), true},
             Case{"a value of an unknown type", "[General]\nA=@Variant(\\0\\0\\0\\x7f)\n", true},
             Case{"as Qt writes it", "[General]\nEventsWindowFrame=@ByteArray(abc)\n", false},
         }) {
        SCOPED_TRACE(c.description);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"quorlan.conf"_s);
        ASSERT_TRUE(writeTestFile(path, c.bytes));

        // What the application does at start, before any window.
        const Result<std::optional<QString>> kept = WindowStateFile::keepCopyIfDamaged(path);
        ASSERT_TRUE(kept);
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(u"WorldPickerFrame"_s, QByteArray("frame"));
        }

        const QString copy = path + WindowStateFile::copySuffix.toString();
        EXPECT_EQ(kept->has_value(), c.damaged);
        EXPECT_EQ(readTestFile(copy), c.damaged ? c.bytes : QByteArray());
        // A second start before anything was written again keeps no second copy.
        ASSERT_TRUE(writeTestFile(path, c.bytes));
        ASSERT_TRUE(WindowStateFile::keepCopyIfDamaged(path));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), c.damaged ? 2 : 1);
    }
}

TEST(WindowStateFile, WhatQtWritesIsReadWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"quorlan.conf"_s);
    {
        QSettings settings(path, QSettings::IniFormat);
        QByteArray everyByte;
        for (int byte = 0; byte < 256; ++byte)
            everyByte.append(static_cast<char>(byte));
        settings.setValue(u"EventsWindowFrame"_s, everyByte);
        settings.setValue(u"Other/Text"_s, u"spaces, commas; = and \"quotes\" \u00e9"_s);
    }
    const Result<std::optional<QString>> kept = WindowStateFile::keepCopyIfDamaged(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, std::nullopt);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{u"quorlan.conf"_s});
}

} // namespace
