#pragma once

#include "output/AnnouncementQueue.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

// Tells a screen reader the output's new lines as they arrive. The web view shows them, but the
// accessibility bus hears nothing from it when they are added, so this invisible companion of the
// output, a notification to the reader, takes their plain text as its text. It takes no focus and
// paints nothing. A flood is told a few times a second at most, the newest text joined, so the
// reader is not drowned.
class OutputAnnouncer : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumIntervalMs = 300;

    explicit OutputAnnouncer(QWidget* parent = nullptr);

    void announce(const QString& plainText);
    // The newest announcement, which a reader can read back.
    const QString& text() const { return m_text; }

signals:
    // Beside the accessibility events, which go nowhere while no reader listens.
    void announced(const QString& text);

private:
    void announcePending();
    void scheduleAnnouncement();

    AnnouncementQueue m_queue;
    QTimer m_timer;
    QElapsedTimer m_sinceLastAnnouncement;
    QString m_text;
};
