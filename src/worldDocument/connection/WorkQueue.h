#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <mutex>
#include <vector>

// Runs work on the thread this object lives in, in the order it was added, from any thread.
// The work itself crosses threads under a mutex of our own rather than inside Qt's event queue,
// so a thread checker sees every hand-over; Qt only carries one wake-up per batch of work, which
// also keeps a flood of small items from becoming a flood of events.
class WorkQueue : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void()>;

    explicit WorkQueue(QObject* parent = nullptr);
    ~WorkQueue() override;

    // Work still waiting when the queue is destroyed is dropped.
    void post(Work work);

protected:
    // Only the queue's own wake-ups are posted to it. The event is not looked at: it was made on
    // the posting thread, and Qt has already read its type.
    void customEvent(QEvent* event) override;

private:
    static QEvent::Type wakeUpType();

    std::mutex m_mutex;
    std::vector<Work> m_pending;
    bool m_wakeUpPosted = false;
};
