#pragma once

#include <QString>

// The plain text that arrived since a screen reader was last told, joined into one announcement.
// During a flood the reader would fall ever further behind, so only the newest text is kept: as
// many of the newest whole lines as fit in `maxLength` characters (the newest line's end when even
// it does not fit). Line ends are made "\n"; text of only blanks and line ends says nothing, and
// neither does the line end of a line told before.
class AnnouncementQueue {
public:
    static constexpr qsizetype defaultMaxLength = 2000;

    explicit AnnouncementQueue(qsizetype maxLength = defaultMaxLength);

    void add(const QString& plainText);
    bool isEmpty() const;
    // The announcement, without blank lines or line ends before or after it; the queue is empty
    // afterwards.
    QString take();

private:
    void keepNewest();

    qsizetype m_maxLength;
    QString m_pending;
};
