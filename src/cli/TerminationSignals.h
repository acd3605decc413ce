#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

// Turns SIGINT and SIGTERM into a call on the event loop. The signal handler only writes the
// signal's number into a pipe (all a handler may safely do); the loop reads it and calls the
// handler. While it exists, the two signals no longer end the process by themselves. One at a
// time per process.
class TerminationSignals {
public:
    using Handler = std::function<void(int signalNumber)>;

    explicit TerminationSignals(Handler handler);
    // Gives both signals back their default action.
    ~TerminationSignals();

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The usual exit status of a program ended by the signal: 128 + its number.
    static int exitStatusFor(int signalNumber) { return 128 + signalNumber; }

private:
    void readSignals();

    Handler m_handler;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
