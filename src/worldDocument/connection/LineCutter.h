#pragma once

#include <QString>

#include <vector>

// Cuts the text a server sends into lines, so that every trigger pass sees one line. Each line
// keeps the end it arrived with (CR LF, CR or LF), so the log and the headless client carry the
// server's own line ends. A text that stops inside a line gives that line's start as its last
// piece; the output continues it with the next text.
class LineCutter {
public:
    std::vector<QString> cut(const QString& text);

private:
    // A CR LF split between two texts: its CR already closed the line, so the LF that follows
    // makes no empty line of its own.
    bool m_endedWithCR = false;
};
