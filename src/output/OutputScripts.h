#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// The scripts that change the output document. The document is one `div` with the classes
// "reset bg-reset" per line, each holding one `pre`; the `pre` of a line that is still arriving
// carries the line's number as its `id`, and the head holds the style element "head-style". A line
// cut because it grew too costly goes on in `div`s that also have the class "continuation".
class OutputScripts {
public:
    enum class LineEnd { open, closed };
    enum class LineStart { fresh, continuation };
    enum class Scroll { pageUp, pageDown, top, end };

    // Makes a new line holding `html`; an open line's `pre` gets `appendID` as its id so the rest
    // of the line can find it.
    static QString newLine(QStringView html, std::int64_t appendID, LineEnd lineEnd,
                           LineStart lineStart = LineStart::fresh);
    // Adds `html` to the end of the open line `appendID`.
    static QString continuedLine(QStringView html, std::int64_t appendID);
    static QString clear();
    // Scrolls the document at once: a page keeps a few lines of the last one in view.
    static QString scroll(Scroll scroll);
    // Replaces the document's style element "head-style" by one whose text is `styleSheet` (the
    // rules alone); the text is set as it is, never parsed as HTML.
    static QString installStyleSheet(QStringView styleSheet);
    // For a document made anew after the old one was lost: the next continuation of line
    // `appendID`, whose start went with the old document, makes the line again instead of being
    // refused. Until the document is cleared.
    static QString remakeLineWhenContinued(std::int64_t appendID);
    // Evaluated as it is, not wrapped: its value is the whole document.
    static QString documentHtmlExpression();

    // Runs `script` in a scope of its own, so its variables never meet the next script's.
    static QString wrapped(QString script);

    // `text` as a double-quoted JavaScript string literal whose value is exactly `text`. It can
    // also sit inside a script element: "</" and "<!" are written so no tag can close it.
    static QString stringLiteral(QStringView text);
    static void appendStringLiteral(QString& script, QStringView text);
};
