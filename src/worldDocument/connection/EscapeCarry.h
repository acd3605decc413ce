#pragma once

#include <QString>

// Carries an escape sequence that a text stops in the middle of over to the next text, as the
// UTF-8 decoder carries a character, so that a sequence the network split is never shown as
// text. Sequences are read as the ANSI converter reads them (ControlSequenceSyntax): ESC "[" up to
// its final byte, or ESC and the one character after it; a line end is never held back, since it
// ends any sequence before it. A sequence that runs on past `longestSequence` characters is
// dropped whole, up to and including its final byte, and never shown.
class EscapeCarry {
public:
    static constexpr qsizetype longestSequence = 4096;

    // `text` with the sequence carried from the text before in front of it, and with an
    // unfinished sequence at its end held back for the next one.
    QString pass(QString text);

    bool isCarrying() const { return !m_carried.isEmpty() || m_dropping; }
    // Forgets what is carried: the connection ended, and an unfinished sequence is never shown.
    void clear();

    // Where the unfinished escape sequence at the end of `text` starts; -1 when there is none.
    static qsizetype unfinishedSequenceAt(QStringView text);

private:
    QString m_carried;
    // Inside a sequence that grew too long: everything up to its final byte is dropped.
    bool m_dropping = false;
};
