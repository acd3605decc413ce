#pragma once

#include <QString>

#include <optional>

// A short report left in the user's state folder when the application dies of a fatal signal:
// the version, the signal and a backtrace. Nothing is sent anywhere; the next start says where
// the report is, once.
class CrashReporter {
public:
    static constexpr QStringView reportName = u"crash-report.txt";

    // $XDG_STATE_HOME/quorlan, or ~/.local/state/quorlan.
    static QString defaultFolder();

    // Prepares the report's path in `folder` (made if missing) and catches SIGSEGV, SIGABRT,
    // SIGBUS, SIGFPE and SIGILL; after writing, the signal goes on to kill the process as before.
    static bool install(const QString& folder, const QString& version);

    // A report not told about yet: renamed so that it is told only once; returns its new path.
    static std::optional<QString> takeUntoldReport(const QString& folder);
};
