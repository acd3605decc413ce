#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <QStringDecoder>

#include <functional>
#include <memory>

// Reads standard input line by line on the event loop, whatever it is (a terminal, a pipe or a
// file), and hands over each line without its line end: "\n", or "\r\n" as a terminal or another
// system may send. A last line without a line end is handed over at the end of the input.
class StandardInputReader {
public:
    using LineHandler = std::function<void(const QString& line)>;

    // How much is read at a time; the event loop runs between reads.
    static constexpr qsizetype readSize = 64 * 1024;

    explicit StandardInputReader(LineHandler handler);
    ~StandardInputReader();

    StandardInputReader(const StandardInputReader&) = delete;
    StandardInputReader& operator=(const StandardInputReader&) = delete;

    bool isAtEnd() const { return !m_notifier || !m_notifier->isEnabled(); }

private:
    void readAvailable();
    void handOverCompleteLines();
    void finish();

    LineHandler m_handler;
    std::unique_ptr<QSocketNotifier> m_notifier; // absent when there is no standard input
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_pending;
    QByteArray m_readBuffer;
};
