#pragma once

#include <QString>

#include <vector>

// Cuts the text a server sends into lines, so that every trigger pass sees one line, whatever
// reads the network split the text into. Each line keeps the end it arrived with (CR LF, CR or
// LF), so the log and the headless client carry the server's own line ends. What follows the
// last line end is held, and so is a line that ends in a CR, which the next text may complete
// with an LF: the next text continues the held line, and the session hands the held line over
// as it stands (a prompt) when it has waited long enough.
class LineCutter {
public:
    // What one text completed.
    struct Cut {
        // The text began with the LF of a CR LF whose CR ended a line already handed over by
        // `takeHeldLine`: that LF belongs to the line before and ends no line of its own.
        bool lineEndRest = false;
        std::vector<QString> lines;
    };

    // Continues the held line with `text`. `cut` is emptied first, so that one can be reused.
    void cut(const QString& text, Cut& cut);
    // The lines `text` completes, for tests.
    std::vector<QString> cut(const QString& text);

    bool holdsLine() const { return !m_held.isEmpty(); }
    qsizetype heldSize() const { return m_held.size(); }
    // Hands over the held line as it stands and holds nothing from then on.
    QString takeHeldLine();

private:
    QString m_held;
    // The line handed over last ended in a CR, so an LF at the start of the next text is its rest.
    bool m_restMayFollow = false;
};
