#include "app/CrashReporter.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Crashes a child process with the reporter installed; returns the signal that ended it.
int crashChild(const QString& folder, int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        if (!CrashReporter::install(folder, u"9.8.7"_s))
            _exit(2);
        raise(signal);
        _exit(3);
    }
    int status = 0;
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
    EXPECT_FALSE(CrashReporter::takeUntoldReport(state.path()));
}

} // namespace
