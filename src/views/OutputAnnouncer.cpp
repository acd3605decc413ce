#include "views/OutputAnnouncer.h"

#include "views/OutputAnnouncerAccessible.h"

#include <QAccessible>

#include <algorithm>

namespace {

QAccessibleInterface* accessibleAnnouncer(const QString& className, QObject* object)
{
    auto* announcer = qobject_cast<OutputAnnouncer*>(object);
    if (announcer == nullptr ||
        className != QLatin1String(OutputAnnouncer::staticMetaObject.className()))
        return nullptr;
    return new OutputAnnouncerAccessible(announcer);
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleAnnouncer);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

OutputAnnouncer::OutputAnnouncer(QWidget* parent)
    : QWidget(parent)
{
    installAccessibleFactory();
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    setAccessibleName(tr("New output"));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &OutputAnnouncer::announcePending);
}

void OutputAnnouncer::announce(const QString& plainText)
{
    m_queue.add(plainText);
    if (!m_queue.isEmpty())
        scheduleAnnouncement();
}

// Text that comes while the timer runs joins the announcement it waits for.
void OutputAnnouncer::scheduleAnnouncement()
{
    if (m_timer.isActive())
        return;
    const qint64 sinceLast = m_sinceLastAnnouncement.isValid() ? m_sinceLastAnnouncement.elapsed()
                                                               : qint64{minimumIntervalMs};
    m_timer.start(static_cast<int>(std::max<qint64>(minimumIntervalMs - sinceLast, 0)));
}

void OutputAnnouncer::announcePending()
{
    const QString announcement = m_queue.take();
    if (announcement.isEmpty())
        return;
    m_sinceLastAnnouncement.start();
    const QString told = announcement + u'\n';
    makeRoomFor(told.size());
    const int position = static_cast<int>(m_text.size());
    m_text += told;
    QAccessibleTextInsertEvent inserted(this, position, told);
    QAccessible::updateAccessibility(&inserted);
    emit textInserted(position, inserted.textInserted());
}

// Whole lines go, the oldest first.
void OutputAnnouncer::makeRoomFor(qsizetype length)
{
    const qsizetype excess = m_text.size() + length - textKept;
    if (excess <= 0)
        return;
    const qsizetype lineEnd = m_text.indexOf(u'\n', excess - 1);
    const qsizetype dropped = lineEnd < 0 ? m_text.size() : lineEnd + 1;
    QAccessibleTextRemoveEvent removed(this, 0, m_text.left(dropped));
    m_text.remove(0, dropped);
    QAccessible::updateAccessibility(&removed);
    emit textRemoved(0, removed.textRemoved());
}
