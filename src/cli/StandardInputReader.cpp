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
    if (::fcntl(standardInput, F_GETFL) == -1)
        return;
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
    const ssize_t count = ::read(standardInput, m_readBuffer.data(), m_readBuffer.size());
    if (count < 0) {
        if (errno != EINTR && errno != EAGAIN)
            finish();
        return;
    }
    if (count == 0) {
        finish();
        return;
    }
    m_pending += m_decoder.decode(QByteArrayView(m_readBuffer.constData(), count));
    handOverCompleteLines();
}

void StandardInputReader::handOverCompleteLines()
{
    qsizetype start = 0;
    for (qsizetype end = m_pending.indexOf(u'\n'); end >= 0;
         end = m_pending.indexOf(u'\n', start)) {
        qsizetype length = end - start;
        if (length > 0 && m_pending.at(end - 1) == u'\r')
            --length;
        m_handler(m_pending.mid(start, length));
        start = end + 1;
    }
    m_pending.remove(0, start);
}

void StandardInputReader::finish()
{
    m_notifier->setEnabled(false);
    if (m_pending.isEmpty())
        return;
    QString last = std::exchange(m_pending, {});
    if (last.endsWith(u'\r'))
        last.chop(1);
    m_handler(last);
}
