#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the messages of the "quorlan2" log while it lives, instead of printing them.
// Messages are kept whole, metadata prefix included ("m=TelnetParser sub-buffer ...").
class LogRecorder {
public:
    LogRecorder()
        : m_previous(qInstallMessageHandler(&LogRecorder::record))
    {
        current() = this;
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const QStringList& messages() const { return m_messages; }

private:
    static LogRecorder*& current()
    {
        static LogRecorder* recorder = nullptr;
        return recorder;
    }

    static void record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (current() && context.category && qstrcmp(context.category, "quorlan2") == 0)
            current()->m_messages.append(message);
    }

    QStringList m_messages;
    QtMessageHandler m_previous;
};
