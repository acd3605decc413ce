/*
 * Gathers appended text and writes it as UTF-8 once the event loop idles, once it passes the
 * threshold, or when the buffer is destroyed.
 */
#include "cli/OutputBuffer.h"

OutputBuffer::OutputBuffer(std::FILE* stream)
    : m_stream(stream)
{
    m_idleFlush.setSingleShot(true);
    // A zero-interval single-shot timer fires once the loop has handled what already waits;
    // append() starts it only when it is not running.
    m_idleFlush.setInterval(0);
    QObject::connect(&m_idleFlush, &QTimer::timeout, [this] { flush(); });
}

OutputBuffer::~OutputBuffer()
{
    flush();
}

void OutputBuffer::append(const QString& text)
{
    m_pending += text;
    if (m_pending.size() >= flushThreshold)
        flush();
    else if (!m_idleFlush.isActive())
        m_idleFlush.start();
}

void OutputBuffer::flush()
{
    m_idleFlush.stop();
    if (m_pending.isEmpty())
        return;
    const QByteArray bytes = m_pending.toUtf8();
    // Emptied but not released: the next burst reuses the room.
    m_pending.resize(0);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_stream);
    std::fflush(m_stream);
}
