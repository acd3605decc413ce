#pragma once

#include <QString>
#include <QTimer>

#include <cstdio>

// Text on its way to a stream, written when the event loop has nothing else to do, so a flood of
// small texts costs one write per burst instead of one per text.
class OutputBuffer {
public:
    // Beyond this many characters the text is written at once, so a loop that never idles still
    // keeps the buffer small.
    static constexpr qsizetype flushThreshold = 1024 * 1024;

    explicit OutputBuffer(std::FILE* stream);
    ~OutputBuffer();

    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void append(const QString& text);
    void flush();

private:
    std::FILE* m_stream;
    QString m_pending;
    QTimer m_idleFlush;
};
