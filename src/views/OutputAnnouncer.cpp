#include "views/OutputAnnouncer.h"

#include "views/OutputAnnouncerAccessible.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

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

// The newest announcement replaces the one before as the object's text and description, and the
// object shows anew: a reader that takes text insertions only from the focus still speaks a
// notification that shows, with its description.
void OutputAnnouncer::announcePending()
{
    const QString announcement = m_queue.take();
    if (announcement.isEmpty())
        return;
    m_sinceLastAnnouncement.start();
    if (!m_text.isEmpty()) {
        QAccessibleTextRemoveEvent removed(this, 0, std::exchange(m_text, QString()));
        QAccessible::updateAccessibility(&removed);
    }
    m_text = announcement;
    QAccessibleTextInsertEvent inserted(this, 0, m_text);
    QAccessible::updateAccessibility(&inserted);
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit announced(m_text);
}
