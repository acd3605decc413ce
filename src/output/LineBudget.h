#pragma once

#include <QStringView>

// What one line element of the output document may cost the renderer, counted across the chunks
// that build it. A line is laid out as one paragraph, so its cost grows with its characters and
// with its style changes (each a span of its own); past either bound the line is cut, and the
// rest continues in a line element of its own. The bounds leave real play alone: a long room
// description or a list sent as one line runs to a few thousand characters, a wide colour map row
// changes colour at most once or twice a column; a hostile world's line of millions of colour
// changes becomes many lines that the scrollback bounds.
class LineBudget {
public:
    static constexpr qsizetype defaultCharacters = 8192;
    static constexpr qsizetype defaultStyleChanges = 400;

    struct Limits {
        qsizetype characters = defaultCharacters;
        qsizetype styleChanges = defaultStyleChanges;
    };

    enum class Markup { text, html };

    LineBudget();
    explicit LineBudget(Limits limits);

    // A new line element starts with nothing spent.
    void startLine();
    // How much of `text` (server text, before any conversion) the open line element can take,
    // counted from its start; the rest belongs in a new element. What it takes is spent. It never
    // cuts inside an escape sequence, a surrogate pair or a CR LF, nor, with `Markup::html`,
    // inside a tag that started in `text` after its first character, and a line end that ends
    // `text` always goes with what comes before it. A line with nothing spent
    // takes at least something, so cutting always makes progress.
    qsizetype take(QStringView text, Markup markup);

private:
    // The code units of the escape sequence at `at` (ESC, "[", parameters and final byte, or ESC
    // and one character), up to what stops it unfinished; one that the text cuts off runs to its
    // end.
    static qsizetype escapeSequenceLength(QStringView text, qsizetype at);
    static bool isLineEnd(QStringView text);
    // `at` moved back so that a cut there keeps a surrogate pair or a CR LF whole.
    static qsizetype safeCut(QStringView text, qsizetype at);

    Limits m_limits;
    qsizetype m_characters = 0;
    qsizetype m_styleChanges = 0;
};
