/*
 * Tests the crash reporter by forking a child that installs it and raises a fatal signal. The
 * parent then checks what the child left in the report folder. It checks the report's heading,
 * signal name and backtrace, and that `takeUntoldReport` hands the report over exactly once. It
 * checks that a link at the report's path is replaced rather than written through. It also checks
 * that links, folders or pipes found at that path are never told and are left in place.
 */
#include "app/CrashReporter.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Crashes a child process with the reporter installed; returns the signal that ended it.
int crashChild(const QString& folder, int signal)
{
    const pid_t child = fork();
    // The child exits with 2 when install fails and with 3 when the raised signal returns. Either
    // way the parent sees a normal exit and `crashChild` returns -1, so the signal comparisons
    // fail.
    if (child == 0) {
        if (!CrashReporter::install(folder, u"9.8.7"_s))
            _exit(2);
        raise(signal);
        _exit(3);
    }
    int status = 0;
    // WIFSIGNALED holds only if the handler let the signal go on to end the process rather than
    // exiting normally.
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(CrashReporter, AFatalSignalLeavesAReportAndStillEndsTheProcess)
{
    struct Case {
        int signal;
        const char* name;
    };
    for (const Case& c :
         {Case{SIGSEGV, "SIGSEGV"}, Case{SIGABRT, "SIGABRT"}, Case{SIGFPE, "SIGFPE"}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir state;
        const QString folder = state.filePath(u"quorlan"_s);

        // Returning the same signal shows the handler passed the original signal on after writing
        // the report.
        EXPECT_EQ(crashChild(folder, c.signal), c.signal);

        const QByteArray report =
            readTestFile(QDir(folder).filePath(CrashReporter::reportName.toString()));
        EXPECT_TRUE(report.startsWith("Quorlan 9.8.7 "));
        EXPECT_TRUE(report.contains(QByteArray("Signal: ") + c.name));
        // At least the handler's own frame, one per line.
        EXPECT_GE(report.mid(report.indexOf("Backtrace:")).count('\n'), 3);
    }
}

TEST(CrashReporter, TheNextStartIsToldOnce)
{
    QTemporaryDir state;
    ASSERT_EQ(crashChild(state.path(), SIGABRT), SIGABRT);

    const std::optional<QString> told = CrashReporter::takeUntoldReport(state.path());
    ASSERT_TRUE(told);
    EXPECT_TRUE(readTestFile(*told).contains("SIGABRT"));
    // The second call comes back empty: the report is told once and only once.
    EXPECT_FALSE(CrashReporter::takeUntoldReport(state.path()));
}

// A symbolic link at the report's path had its target overwritten by the handler.
TEST(CrashReporter, TheReportIsWrittenFreshNeverThroughALink)
{
    QTemporaryDir state;
    const QString victim = state.filePath(u"victim.txt"_s);
    ASSERT_TRUE(writeTestFile(victim, "precious\n"));
    const QString report = QDir(state.path()).filePath(CrashReporter::reportName.toString());
    // The link is made before the crash, so the handler finds it already at the report's path.
    ASSERT_TRUE(QFile::link(victim, report));

    ASSERT_EQ(crashChild(state.path(), SIGABRT), SIGABRT);

    // The target still holding its old text shows the handler did not open through the link. The
    // next two checks show it wrote a fresh regular file at that path instead.
    EXPECT_EQ(readTestFile(victim), "precious\n");
    EXPECT_FALSE(QFileInfo(report).isSymLink());
    EXPECT_TRUE(readTestFile(report).contains("SIGABRT"));
}

// Something at the report's path that the handler did not leave gave a false "stopped
// unexpectedly" notice; it is left where it is.
TEST(CrashReporter, OnlyAReportOfOursIsTold)
{
    struct Case {
        const char* description;
        std::function<bool(const QString& report, const QString& folder)> make;
    };
    for (const Case& c : {
             Case{"link to a file",
                  [](const QString&report, const QString&folder) {
                      const QString target = QDir(folder).filePath(u"notes.txt"_s);
                      return writeTestFile(target, "notes") && QFile::link(target, report);
                  }},
             Case{"dangling link",
                  [](const QString&report, const QString&folder) {
                      return QFile::link(QDir(folder).filePath(u"gone.txt"_s), report);
                  }},
             Case{"folder",
                  [](const QString&report, const QString&) { return QDir().mkdir(report); }},
             Case{"pipe",
                  [](const QString&report, const QString&) {
                      // mkfifo returns 0 on success, which is why the result is compared with 0.
                      return ::mkfifo(QFile::encodeName(report).constData(), 0600) == 0;
                  }},
         }) {
        SCOPED_TRACE(c.description);
        QTemporaryDir state;
        const QString report = QDir(state.path()).filePath(CrashReporter::reportName.toString());
        ASSERT_TRUE(c.make(report, state.path()));

        EXPECT_EQ(CrashReporter::takeUntoldReport(state.path()), std::nullopt);
        // QFileInfo::exists follows links, so a dangling link counts as absent. The isSymLink
        // check is what shows that case was left in place.
        EXPECT_TRUE(QFileInfo(report).isSymLink() || QFileInfo::exists(report));
    }
}

} // namespace
