#pragma once

#include "reactions/TextRange.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Text in Unicode Normalization Form C (NFC), so that canonically equivalent texts ("é" as U+00E9,
// or "e" followed by U+0301) compare equal, with the way back to the positions of the text it was
// made from. Plain-text trigger searches run on NFC: the pattern is brought to NFC once,
// and a line only when a quick check finds that it is not in NFC already, as nearly every line is.
class CanonicalText {
public:
    // The text in NFC.
    static QString nfc(const QString& text);

    // The NFC form of a line that is not in NFC, with its map back; none for a line that is (the
    // quick check settles nearly every line at once, and a line that only might not be is
    // normalised and compared).
    static std::optional<CanonicalText> ofNonNfc(const QString& line);

    const QString& text() const { return m_text; }

    // The range of the original line that a range of text() stands for. Normalisation works on
    // segments (a character with the marks that follow it) and may reorder or compose inside one,
    // so a range that starts or ends inside a segment is widened to the whole segment there.
    TextRange originalRange(TextRange range) const;

private:
    // A segment that normalisation changed: where it lies in m_text and in the original line.
    // Between such segments the two texts are the same, position for position.
    struct ChangedSegment {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype originalStart = 0;
        qsizetype originalEnd = 0;
    };

    enum class Rounding { down, up };
    qsizetype originalPosition(qsizetype position, Rounding rounding) const;

    QString m_text;
    std::vector<ChangedSegment> m_changed; // in line order
};
