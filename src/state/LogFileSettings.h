#pragma once

#include "model/Result.h"

#include <QString>

// The decisions of the logging pane. The session logs only to an existing plain ".txt" or ".log"
// file (a world file can come from anyone, so its path must not reach other files); the pane
// makes the file the player names and says in one line why a session would not be logged.
class LogFileSettings {
public:
    // A name the player gave without a suffix gets ".txt"; any other is kept as typed.
    static QString withLogSuffix(const QString& path);
    // Empty when the session will be logged.
    static QString whyNotLogged(bool loggingEnabled, const QString& path);
    // Makes an empty file at `path` unless one is there; an existing log is never emptied here.
    static Result<void> createLogFile(const QString& path);
};
