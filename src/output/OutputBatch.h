#pragma once

#include "output/OutputScripts.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// The document edits gathered while the document is busy, made into one script when it is ready
// again. Each script costs the renderer about the same whatever it holds, so a flood is shown in
// few large scripts rather than one per chunk. The script calls the runtime the output
// document injects (quorlanOutput.edit): new lines go into blocks of lines, continuations into
// their line's `pre`, and the document keeps the newest `scrollbackLines` lines (the continuation
// lines of a line cut for its cost count as lines). Lines that would be dropped before they were
// ever shown (by the scrollback or a later clear) are left out.
class OutputBatch {
public:
    static constexpr int defaultScrollbackLines = 20000;

    explicit OutputBatch(int scrollbackLines = defaultScrollbackLines);

    void addLine(QStringView html, std::int64_t appendID, OutputScripts::LineEnd lineEnd,
                 OutputScripts::LineStart lineStart = OutputScripts::LineStart::fresh);
    void continueLine(QStringView html, std::int64_t appendID);
    void clear();
    // Any other script (a style sheet, say): it runs between the edits given before and after it,
    // and sees every line given before it.
    void addScript(const QString& script);

    bool isEmpty() const { return m_edits.empty(); }
    int scrollbackLines() const { return m_scrollbackLines; }
    // For the edits taken from now on; what the document already dropped stays dropped.
    void setScrollbackLines(int lines) { m_scrollbackLines = lines; }
    // The one script for every edit gathered, in order; the batch is empty afterwards.
    QString takeScript();

private:
    enum class Kind { closedLine, openLine, continuation, clear, script };
    struct Edit {
        Kind kind;
        std::int64_t appendID = 0;
        QString text;
        OutputScripts::LineStart lineStart = OutputScripts::LineStart::fresh;
    };

    static bool makesLine(Kind kind) { return kind == Kind::closedLine || kind == Kind::openLine; }
    void added(Edit edit);
    void dropEditsNeverShown();
    std::vector<bool> linesNeverShown() const;
    void appendLineEdits(QString& script, std::size_t from, std::size_t to) const;

    int m_scrollbackLines;
    std::vector<Edit> m_edits;
    int m_linesSinceDropping = 0;
};
