#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <QStringDecoder>

#include <functional>
#include <memory>

// Reads standard input line by line on the event loop, whatever it is (a terminal, a pipe or a
// file), and hands over each line without its line end: "\n", or "\r\n" as a terminal or another
// system may send. A last line without a line end is handed over at the end of the input. While
// paused it hands over nothing and reads nothing, so what it has not read waits in the pipe.
class StandardInputReader {
public:
    using LineHandler = std::function<void(const QString& line)>;

    // How much is read at a time; the event loop runs between reads.
    static constexpr qsizetype readSize = 64 * 1024;

    explicit StandardInputReader(LineHandler handler);
    ~StandardInputReader();

    StandardInputReader(const StandardInputReader&) = delete;
    StandardInputReader& operator=(const StandardInputReader&) = delete;

    bool isAtEnd() const { return m_atEnd; }
    // Pausing takes effect before the next line is handed over, also in the middle of a read;
    // resuming hands over the lines read already first.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

private:
    void readAvailable();
    void handOverCompleteLines();
    void handOverLastLine();
    void updateNotifier();

    LineHandler m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier; // absent when there is no standard input
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_pending;
    QByteArray m_readBuffer;
    bool m_atEnd = false;
    bool m_paused = false;
};
