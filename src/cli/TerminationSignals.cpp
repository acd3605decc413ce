/*
 * Installs a handler for SIGINT and SIGTERM that writes the signal's number as one byte into a
 * non-blocking pipe. A notifier on the read end then calls readSignals() on the event loop, which
 * hands each byte to the handler. The handler finds the write end through a file-scope variable,
 * so a second instance would take it over.
 */
#include "cli/TerminationSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

constexpr std::array handledSignals = {SIGINT, SIGTERM};

// Where the handler writes; -1 when no TerminationSignals exists.
volatile std::sig_atomic_t signalPipe = -1;

extern "C" void writeSignalToPipe(int signalNumber)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up; losing this byte loses nothing the loop needs.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
    errno = savedErrno;
}

void setAction(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Reads and writes the signal interrupts carry on rather than fail.
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(Handler handler)
    : m_handler(std::move(handler))
{
    std::array<int, 2> ends{};
    // Without a pipe nothing is installed, and both signals keep their default action.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    signalPipe = m_writeEnd;
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readSignals(); });
    for (const int signalNumber : handledSignals)
        setAction(signalNumber, &writeSignalToPipe);
}

TerminationSignals::~TerminationSignals()
{
    // Default actions come back before the pipe is closed, so no handler writes to a closed
    // descriptor.
    for (const int signalNumber : handledSignals)
        setAction(signalNumber, SIG_DFL);
    signalPipe = -1;
    m_notifier.reset();
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    if (m_writeEnd >= 0)
        ::close(m_writeEnd);
}

void TerminationSignals::readSignals()
{
    unsigned char signalNumber = 0;
    // This drains every queued byte; the non-blocking read ends the loop once the pipe is empty.
    while (::read(m_readEnd, &signalNumber, 1) == 1)
        m_handler(signalNumber);
}
