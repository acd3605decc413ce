#include "app/CrashReporter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <array>
#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Everything the handler needs is made in advance: it may only call async-signal-safe functions.
std::array<char, 4096> reportPath{};
std::array<char, 256> reportHeader{};
std::array<void*, 64> frames{};
std::array<char, 1 << 16> alternateStack{};
constexpr std::array fatalSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void writeText(int fd, const char* text)
{
    ssize_t ignored = write(fd, text, std::strlen(text));
    static_cast<void>(ignored);
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "another signal";
    }
}

// A fresh file of our own: whatever is at the path (an older report, or a link someone put there
// to have its target overwritten) is removed first, and the open refuses to follow a link or to
// take a file that appeared meanwhile. unlink and open are async-signal-safe.
void writeReport(int signal)
{
    unlink(reportPath.data());
    const int fd =
        open(reportPath.data(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    writeText(fd, reportHeader.data());
    writeText(fd, "Signal: ");
    writeText(fd, signalName(signal));
    writeText(fd, "\n\nBacktrace:\n");
    const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
    backtrace_symbols_fd(frames.data(), depth, fd);
    close(fd);
}

void handleFatalSignal(int signal)
{
    writeReport(signal);
    // SA_RESETHAND has put the default action back: the signal kills the process as it would
    // have, core dump included.
    raise(signal);
}

template <std::size_t size>
bool copyInto(std::array<char, size>& target, const QByteArray& text)
{
    if (text.size() >= static_cast<qsizetype>(size))
        return false;
    std::memcpy(target.data(), text.constData(), static_cast<std::size_t>(text.size()));
    target[static_cast<std::size_t>(text.size())] = '\0';
    return true;
}

// Only what the handler leaves: a regular file, not a link, owned by this user. Anything else at
// the path was put there by someone else and tells of no crash.
bool isReportOfOurs(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == geteuid();
}

} // namespace

QString CrashReporter::defaultFolder()
{
    QString state = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(state).filePath(QStringLiteral("quorlan"));
}

bool CrashReporter::install(const QString& folder, const QString& version)
{
    if (!QDir().mkpath(folder))
        return false;
    if (!copyInto(reportPath, QFile::encodeName(QDir(folder).filePath(reportName.toString()))) ||
        !copyInto(reportHeader,
                  QStringLiteral("Quorlan %1 stopped on a fatal signal.\n").arg(version).toUtf8()))
        return false;
    // The first backtrace() loads the unwinder, which must not happen inside the handler.
    backtrace(frames.data(), 1);

    // A stack overflow leaves no stack to run the handler on.
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = handleFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : fatalSignals)
        sigaction(signal, &action, nullptr);
    return true;
}

std::optional<QString> CrashReporter::takeUntoldReport(const QString& folder)
{
    const QDir dir(folder);
    const QString report = dir.filePath(reportName.toString());
    if (!isReportOfOurs(report))
        return std::nullopt;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString told = dir.filePath(QStringLiteral("crash-report-%1.txt").arg(stamp));
    if (!QFile::rename(report, told))
        return report;
    return told;
}
