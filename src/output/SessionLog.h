#pragma once

#include "model/FileDescriptor.h"
#include "model/World.h"

#include <QString>

// The session log: the plain text of every chunk that reaches the output, written to the file a
// world names, appended or after emptying the file, as the world says.
//
// A world file can come from anyone, so its overwrite setting alone never empties a file: only a
// file that an overwriting log of this program started (it begins with `overwriteHeader`), or an
// empty one, is emptied and started again with the header. Any other file is appended to, and the
// world's setting is left as it is.
class SessionLog {
public:
    static constexpr char overwriteHeader[] =
        "[QUORLAN] session log, started afresh each session\n";

    SessionLog();
    ~SessionLog();

    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Closes any open log, then opens the world's log file when its logging is on and the file
    // qualifies; otherwise the session stays unlogged, without a message.
    void setLogging(const World& world);
    bool isOpen() const;
    // Appends the text's UTF-8 bytes. A failed write closes the log, with a diagnostic line that
    // gives the reason.
    void write(const QString& plainText);
    void close();

private:
    bool open(const QString& path, LoggingType type);

    FileDescriptor m_file;
    QString m_path;
};
