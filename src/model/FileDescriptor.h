#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>

// An open POSIX file descriptor, closed when it goes. The writers use it rather than QFile so
// that a failure carries the system's own reason ("No space left on device"): Qt often reports a
// failed flush or close as "Unknown error".
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {}
    ~FileDescriptor();

    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    bool isOpen() const { return m_descriptor != -1; }
    int get() const { return m_descriptor; }

    // Writes every byte, however many calls it takes; the reason when a call fails.
    Result<void> writeAll(const QByteArray& bytes) const;
    // Puts the written bytes on the disk and closes; a failure of either is the write's failure
    // (a full disk or a quota can show only here).
    Result<void> syncAndClose();
    void close();

    // The system's text for an errno value.
    static QString errorText(int errorNumber);
    // The text for the current errno.
    static Error lastError();

private:
    int m_descriptor = -1;
};
