#pragma once

#include "output/AnnouncementQueue.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

// Tells a screen reader the output's new lines as they arrive. The web view shows them, but the
// accessibility bus hears nothing from it when they are added, so this invisible companion of the
// output takes their plain text as text inserted into it, the way a terminal's new output reaches
// the reader. It takes no focus and paints nothing. A flood is told a few times a second at most,
// the newest text joined, so the reader is not drowned.
class OutputAnnouncer : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumIntervalMs = 300;
    // What the reader can read back; the oldest text goes first.
    static constexpr qsizetype textKept = 8000;

    explicit OutputAnnouncer(QWidget* parent = nullptr);

    void announce(const QString& plainText);
    // The announcements so far, each ending a line.
    const QString& text() const { return m_text; }

signals:
    // Beside the accessibility events, which go nowhere while no reader listens.
    void textInserted(int position, const QString& text);
    void textRemoved(int position, const QString& text);

private:
    void announcePending();
    void scheduleAnnouncement();
    void makeRoomFor(qsizetype length);

    AnnouncementQueue m_queue;
    QTimer m_timer;
    QElapsedTimer m_sinceLastAnnouncement;
    QString m_text;
};
