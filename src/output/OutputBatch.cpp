#include "output/OutputBatch.h"

#include <set>

namespace {

// The codes of the edits in the runtime's list (resources/output/OutputDocument.js).
constexpr int closedLineCode = 0;
constexpr int openLineCode = 1;
constexpr int continuationCode = 2;
constexpr int clearCode = 3;
constexpr int closedContinuationLineCode = 4;
constexpr int openContinuationLineCode = 5;

} // namespace

OutputBatch::OutputBatch(int scrollbackLines)
    : m_scrollbackLines(scrollbackLines)
{}

void OutputBatch::addLine(QStringView html, std::int64_t appendID, OutputScripts::LineEnd lineEnd,
                          OutputScripts::LineStart lineStart)
{
    added({lineEnd == OutputScripts::LineEnd::open ? Kind::openLine : Kind::closedLine, appendID,
           html.toString(), lineStart});
    // A renderer that stays busy must not let the batch grow without end: what the scrollback
    // would drop anyway goes now.
    if (++m_linesSinceDropping > 2 * m_scrollbackLines)
        dropEditsNeverShown();
}

void OutputBatch::continueLine(QStringView html, std::int64_t appendID)
{
    added({Kind::continuation, appendID, html.toString()});
}

void OutputBatch::clear()
{
    added({Kind::clear, 0, {}});
}

void OutputBatch::addScript(const QString& script)
{
    added({Kind::script, 0, script});
}

void OutputBatch::added(Edit edit)
{
    m_edits.push_back(std::move(edit));
}

// A line is never shown when a clear, or a whole scrollback of newer lines, follows it before any
// other script could look at the document. Walking from the end counts what follows each line.
std::vector<bool> OutputBatch::linesNeverShown() const
{
    std::vector<bool> neverShown(m_edits.size(), false);
    int newerLines = 0;
    bool clearedLater = false;
    for (std::size_t at = m_edits.size(); at-- > 0;) {
        const Kind kind = m_edits[at].kind;
        if (kind == Kind::script) {
            newerLines = 0;
            clearedLater = false;
        } else if (kind == Kind::clear) {
            clearedLater = true;
        } else if (makesLine(kind)) {
            neverShown[at] = clearedLater || newerLines >= m_scrollbackLines;
            ++newerLines;
        }
    }
    return neverShown;
}

// Drops the lines never shown with the continuations that would still have found them. A
// continuation of a line the document no longer has stays: the document reports it.
void OutputBatch::dropEditsNeverShown()
{
    m_linesSinceDropping = 0;
    const std::vector<bool> neverShown = linesNeverShown();
    std::set<std::int64_t> droppedOpenLines;
    std::vector<Edit> kept;
    kept.reserve(m_edits.size());
    for (std::size_t at = 0; at < m_edits.size(); ++at) {
        Edit& edit = m_edits[at];
        // After a clear the document no longer has the line, and says so when it is continued.
        if (edit.kind == Kind::clear)
            droppedOpenLines.clear();
        if (edit.kind == Kind::openLine) {
            if (neverShown[at])
                droppedOpenLines.insert(edit.appendID);
            else
                droppedOpenLines.erase(edit.appendID);
        }
        const bool dropped = neverShown[at] || (edit.kind == Kind::continuation &&
                                                droppedOpenLines.contains(edit.appendID));
        if (!dropped)
            kept.push_back(std::move(edit));
    }
    m_edits = std::move(kept);
}

QString OutputBatch::takeScript()
{
    dropEditsNeverShown();
    qsizetype length = 64;
    for (const Edit& edit : m_edits)
        length += edit.text.size() + 32;
    QString script;
    script.reserve(length);
    std::size_t runStart = 0;
    for (std::size_t at = 0; at <= m_edits.size(); ++at) {
        if (at < m_edits.size() && m_edits[at].kind != Kind::script)
            continue;
        appendLineEdits(script, runStart, at);
        runStart = at + 1;
        if (at == m_edits.size())
            break;
        // One failing script must not keep the edits after it from the document.
        script += u"try {\n";
        script += m_edits[at].text;
        script += u"\n} catch (e) { quorlanErrors.push(String(e)); }\n";
    }
    m_edits.clear();
    return script;
}

void OutputBatch::appendLineEdits(QString& script, std::size_t from, std::size_t to) const
{
    if (from >= to)
        return;
    script += u"quorlanOutput.edit(";
    script += QString::number(m_scrollbackLines);
    script += u", [";
    for (std::size_t at = from; at < to; ++at) {
        const Edit& edit = m_edits[at];
        const bool continuation = edit.lineStart == OutputScripts::LineStart::continuation;
        int code = clearCode;
        switch (edit.kind) {
        case Kind::closedLine:
            code = continuation ? closedContinuationLineCode : closedLineCode;
            break;
        case Kind::openLine:
            code = continuation ? openContinuationLineCode : openLineCode;
            break;
        case Kind::continuation:
            code = continuationCode;
            break;
        case Kind::clear:
        case Kind::script:
            break;
        }
        script += QString::number(code);
        script += u',';
        script += QString::number(edit.appendID);
        script += u',';
        OutputScripts::appendStringLiteral(script, edit.text);
        script += u",\n";
    }
    script += u"]);\n";
}
