#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <memory>

// Writes to a file descriptor (standard output, standard error) from a thread of its own, so that
// no caller ever waits for a reader that is slow, stopped or gone: a pipe that nobody reads must
// not freeze the window. What does not fit in its bounded queue is dropped and counted.
class ConsoleWriter {
public:
    static constexpr std::int64_t defaultCapacity = 1 << 20; // bytes waiting at most

    explicit ConsoleWriter(int fileDescriptor, std::int64_t capacity = defaultCapacity);
    // Does not wait for the writing thread: it may be stuck in a write that never returns. It
    // stops by itself once it has written what was queued.
    ~ConsoleWriter();

    ConsoleWriter(const ConsoleWriter&) = delete;
    ConsoleWriter& operator=(const ConsoleWriter&) = delete;

    // Queues the bytes for writing and returns at once; false when they were dropped for want of
    // room.
    bool write(QByteArray bytes);
    // Waits at most `timeout` until everything queued has been written; true when it has.
    bool waitUntilWritten(std::chrono::milliseconds timeout);
    // How many writes were dropped so far.
    std::int64_t droppedCount() const;

    // The process's own, made on first use.
    static const std::shared_ptr<ConsoleWriter>& standardOutput();
    static const std::shared_ptr<ConsoleWriter>& standardError();

private:
    struct Queue;
    // The writing thread's loop; it shares the queue, so it may outlive this writer.
    static void writeQueued(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> m_queue;
};
