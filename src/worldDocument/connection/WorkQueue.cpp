/*
 * Runs posted work on the queue's own thread. `post` adds work under the mutex and posts a wake-up
 * only when none is already outstanding. `customEvent` takes the whole batch under the lock,
 * clears the flag and runs it unlocked, in order.
 */
#include "worldDocument/connection/WorkQueue.h"

#include <QCoreApplication>

#include <utility>

WorkQueue::WorkQueue(QObject* parent)
    : QObject(parent)
{}

WorkQueue::~WorkQueue() = default;

QEvent::Type WorkQueue::wakeUpType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void WorkQueue::post(Work work)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_pending.push_back(std::move(work));
        if (std::exchange(m_wakeUpPosted, true))
            return;
    }
    QCoreApplication::postEvent(this, new QEvent(wakeUpType()));
}

void WorkQueue::customEvent(QEvent*)
{
    std::vector<Work> batch;
    {
        const std::scoped_lock lock(m_mutex);
        batch.swap(m_pending);
        // The flag is cleared before the batch runs, so work posted from inside a running item
        // lands in the emptied `m_pending` and gets a wake-up of its own.
        m_wakeUpPosted = false;
    }
    for (Work& work : batch)
        work();
}
