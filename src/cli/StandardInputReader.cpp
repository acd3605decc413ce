#include "cli/StandardInputReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr int standardInput = 0;

} // namespace

StandardInputReader::StandardInputReader(LineHandler handler)
    : m_handler(std::move(handler))
    , m_readBuffer(readSize, Qt::Uninitialized)
{
    // A program started with its input closed has nothing to read.
    if (::fcntl(standardInput, F_GETFL) == -1) {
        m_atEnd = true;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(standardInput, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readAvailable(); });
}

StandardInputReader::~StandardInputReader() = default;

// One read per notification: the loop only notifies when a read would not wait, and the
// descriptor stays blocking, because a terminal's input and output are often one open file and
// a non-blocking standard output would lose text in a flood.
void StandardInputReader::readAvailable()
{
    ssize_t count = ::read(standardInput, m_readBuffer.data(), m_readBuffer.size());
    if (count < 0) {
        if (errno == EINTR || errno == EAGAIN)
            return;
        count = 0;
    }
    if (count == 0) {
        m_atEnd = true;
        updateNotifier();
        handOverLastLine();
        return;
    }
    m_pending += m_decoder.decode(QByteArrayView(m_readBuffer.constData(), count));
    handOverCompleteLines();
}

void StandardInputReader::setPaused(bool paused)
{
    m_paused = paused;
    if (!paused) {
        handOverCompleteLines();
        if (m_atEnd)
            handOverLastLine();
    }
    updateNotifier();
}

void StandardInputReader::handOverCompleteLines()
{
    qsizetype start = 0;
    // The handler may pause the reader; the lines after that wait for it to resume.
    for (qsizetype end = m_pending.indexOf(u'\n'); end >= 0 && !m_paused;
         end = m_pending.indexOf(u'\n', start)) {
        qsizetype length = end - start;
        if (length > 0 && m_pending.at(end - 1) == u'\r')
            --length;
        m_handler(m_pending.mid(start, length));
        start = end + 1;
    }
    m_pending.remove(0, start);
    updateNotifier();
}

void StandardInputReader::handOverLastLine()
{
    if (m_paused || m_pending.isEmpty() || m_pending.contains(u'\n'))
        return;
    QString last = std::exchange(m_pending, {});
    if (last.endsWith(u'\r'))
        last.chop(1);
    m_handler(last);
}

// Reading goes on while there is input and the reader is not paused.
void StandardInputReader::updateNotifier()
{
    if (m_notifier)
        m_notifier->setEnabled(!m_atEnd && !m_paused);
}
