#pragma once

#include <QtGlobal>

#include <atomic>

// What a session and its worker share without a queue between them: all of it atomic.
struct WorkerSharedState {
    // The newest connection the session has closed. The worker gives up that connection's work
    // between lines and between triggers, so a close never waits for queued text.
    std::atomic<int> closedConnection{0};
    // Bytes the session has been asked to send that the worker has not written yet.
    std::atomic<qint64> queuedBytes{0};
    // Bytes written to the socket that the server has not taken yet.
    std::atomic<qint64> unsentBytes{0};
};
