#pragma once

#include "model/World.h"

#include <QFile>
#include <QString>

// The session log: the plain text of every chunk that reaches the output, written to the file a
// world names, appended or after emptying the file, as the world says.
class SessionLog {
public:
    SessionLog();
    ~SessionLog();

    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    // Closes any open log, then opens the world's log file when its logging is on and the file
    // qualifies; otherwise the session stays unlogged, without a message.
    void setLogging(const World& world);
    bool isOpen() const;
    // Appends the text's UTF-8 bytes. A failed write closes the log quietly.
    void write(const QString& plainText);
    void close();

private:
    bool open(const QString& path, LoggingType type);

    QFile m_file;
};
