#include "model/ConsoleWriter.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

struct ConsoleWriter::Queue {
    Queue(int fileDescriptor, std::int64_t capacity)
        : fileDescriptor(fileDescriptor)
        , capacity(capacity)
    {}

    bool isIdle() const { return waiting.empty() && !isWriting; }
    // A single write bigger than the capacity (a document dump) is taken when nothing waits.
    bool hasRoomFor(qsizetype size) const { return isIdle() || waitingBytes + size <= capacity; }

    const int fileDescriptor;
    const std::int64_t capacity;
    std::mutex mutex;
    std::condition_variable wake;    // something to write, or closing
    std::condition_variable written; // nothing left to write
    std::deque<QByteArray> waiting;
    std::int64_t waitingBytes = 0;
    bool isWriting = false;
    bool hasThread = false;
    bool isClosing = false;
    std::int64_t dropped = 0;
};

namespace {

// A reader that has gone or a descriptor that was closed ends the write; the bytes are lost, as
// they would be on a console nobody looks at.
void writeAll(int fileDescriptor, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(fileDescriptor, data, static_cast<size_t>(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        data += done;
        left -= done;
    }
}

} // namespace

ConsoleWriter::ConsoleWriter(int fileDescriptor, std::int64_t capacity)
    : m_queue(std::make_shared<Queue>(fileDescriptor, capacity))
{}

ConsoleWriter::~ConsoleWriter()
{
    std::scoped_lock lock(m_queue->mutex);
    m_queue->isClosing = true;
    m_queue->wake.notify_all();
}

bool ConsoleWriter::write(QByteArray bytes)
{
    std::scoped_lock lock(m_queue->mutex);
    if (!m_queue->hasRoomFor(bytes.size())) {
        ++m_queue->dropped;
        return false;
    }
    if (!m_queue->hasThread) {
        try {
            std::thread(&ConsoleWriter::writeQueued, m_queue).detach();
        } catch (const std::system_error&) {
            ++m_queue->dropped; // no thread to write with: written later, or never
            return false;
        }
        m_queue->hasThread = true;
    }
    m_queue->waitingBytes += bytes.size();
    m_queue->waiting.push_back(std::move(bytes));
    m_queue->wake.notify_one();
    return true;
}

bool ConsoleWriter::waitUntilWritten(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_queue->mutex);
    return m_queue->written.wait_for(lock, timeout, [this] { return m_queue->isIdle(); });
}

std::int64_t ConsoleWriter::droppedCount() const
{
    std::scoped_lock lock(m_queue->mutex);
    return m_queue->dropped;
}

void ConsoleWriter::writeQueued(const std::shared_ptr<Queue>& queue)
{
    std::unique_lock lock(queue->mutex);
    for (;;) {
        queue->wake.wait(lock, [&queue] { return !queue->waiting.empty() || queue->isClosing; });
        if (queue->waiting.empty())
            return;
        const QByteArray bytes = std::move(queue->waiting.front());
        queue->waiting.pop_front();
        queue->isWriting = true;
        lock.unlock();
        writeAll(queue->fileDescriptor, bytes);
        lock.lock();
        queue->isWriting = false;
        queue->waitingBytes -= bytes.size();
        if (queue->isIdle())
            queue->written.notify_all();
    }
}

const std::shared_ptr<ConsoleWriter>& ConsoleWriter::standardOutput()
{
    static const auto writer = std::make_shared<ConsoleWriter>(STDOUT_FILENO);
    return writer;
}

const std::shared_ptr<ConsoleWriter>& ConsoleWriter::standardError()
{
    static const auto writer = std::make_shared<ConsoleWriter>(STDERR_FILENO);
    return writer;
}
