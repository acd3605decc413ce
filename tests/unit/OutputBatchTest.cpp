/*
 * Checks that OutputBatch gathers line edits, clears and scripts and gives them back as one script
 * bounded by its scrollback. Each case drives a batch through its give callback, and editsOf reads
 * the taken script back into short edit strings, so the expected list shows which lines survived.
 * The cases show several rules: lines older than the scrollback are dropped, including the rest
 * lines of a cut line. A clear drops what came before it, and an added script flushes the lines
 * given before it. After takeScript the batch must be empty.
 */
#include "output/OutputBatch.h"
#include "QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using LineEnd = OutputScripts::LineEnd;

// Reads a batch script back as the list of edits it makes: "line: H", "open 5: H", "line rest:
// H" and "open rest 5: H" for the continuation lines of a line cut for its cost,
// "continue 5: H", "clear", "script: S", and "keep N" where the document is cut to N lines.
QStringList editsOf(const QString& script)
{
    // Each match is one edit call or one try block. The lazy groups, with
    // DotMatchesEverythingOption, stop a match at the first closing "]);" plus newline or at the
    // first newline before "} catch", so consecutive calls are read separately.
    static const QRegularExpression part(
        QStringLiteral(R"(quorlanOutput\.edit\((\d+), \[(.*?)\]\);\n|try \{\n(.*?)\n\} catch)"),
        QRegularExpression::DotMatchesEverythingOption);
    // Each entry is a kind digit, a line id and a quoted string. The string group passes any
    // backslash pair through unchanged, so escaped quotes stay escaped in the result, as the
    // InOrder case expects.
    static const QRegularExpression edit(
        QStringLiteral(R"re((\d),(\d+),"((?:[^"\\]|\\.)*)",\n)re"));
    QStringList edits;
    for (const auto& match : part.globalMatch(script)) {
        // A try block leaves group 1 empty, so either test picks out a script run rather than an
        // edit call.
        if (match.capturedLength(3) > 0 || match.captured(1).isEmpty()) {
            edits << QStringLiteral("script: ") + match.captured(3);
            continue;
        }
        for (const auto& one : edit.globalMatch(match.captured(2))) {
            const QString id = one.captured(2);
            const QString html = one.captured(3);
            switch (one.captured(1).toInt()) {
            case 0:
                edits << QStringLiteral("line: ") + html;
                break;
            case 1:
                edits << QStringLiteral("open ") + id + QStringLiteral(": ") + html;
                break;
            case 2:
                edits << QStringLiteral("continue ") + id + QStringLiteral(": ") + html;
                break;
            case 4:
                edits << QStringLiteral("line rest: ") + html;
                break;
            case 5:
                edits << QStringLiteral("open rest ") + id + QStringLiteral(": ") + html;
                break;
            // Any kind not listed above is read as a clear, which carries no html of its own.
            default:
                edits << QStringLiteral("clear");
            }
        }
        // The count is recorded after the entries of its own call, so a batch split by a script
        // shows one "keep" per call.
        edits << QStringLiteral("keep ") + match.captured(1);
    }
    return edits;
}

// scrollback goes to the OutputBatch constructor and comes back as the "keep" count; give drives
// the batch, and edits is what editsOf must read back.
struct BatchCase {
    const char* name;
    int scrollback;
    std::function<void(OutputBatch&)> give;
    QStringList edits;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const BatchCase& batchCase, std::ostream* out)
{
    *out << batchCase.name;
}

class OutputBatchEdits : public testing::TestWithParam<BatchCase> {};

TEST_P(OutputBatchEdits, MakesOneScriptWithTheEditsThatWouldShow)
{
    OutputBatch batch(GetParam().scrollback);
    GetParam().give(batch);
    EXPECT_EQ(editsOf(batch.takeScript()), GetParam().edits);
    EXPECT_TRUE(batch.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputBatchEdits,
    testing::Values(
        BatchCase{
            "InOrder",
            10,
            [](OutputBatch& b) {
                b.addLine(u"a", 0, LineEnd::closed);
                b.addLine(u"b", 1, LineEnd::open);
                b.continueLine(u"c", 1);
                b.continueLine(u"\"d\"<br>", 1);
            },
            {"line: a", "open 1: b", "continue 1: c", "continue 1: \\\"d\\\"<br>", "keep 10"}},
        BatchCase{"OldestLinesBeyondTheScrollbackAreLeftOut",
                  2,
                  [](OutputBatch& b) {
                      // With a scrollback of 2, lines a and b fall out; a's continuation goes with
                      // its line, while d's continuation stays.
                      b.addLine(u"a", 0, LineEnd::open);
                      b.continueLine(u"a2", 0);
                      b.addLine(u"b", 1, LineEnd::closed);
                      b.addLine(u"c", 2, LineEnd::closed);
                      b.addLine(u"d", 3, LineEnd::open);
                      b.continueLine(u"d2", 3);
                  },
                  {"line: c", "open 3: d", "continue 3: d2", "keep 2"}},
        BatchCase{"ContinuationLinesOfACutLineCountAsLines",
                  2,
                  [](OutputBatch& b) {
                      // Rest lines each count toward the scrollback, so only b and c remain of
                      // three lines.
                      b.addLine(u"a", 0, LineEnd::closed);
                      b.addLine(u"b", 1, LineEnd::closed, OutputScripts::LineStart::continuation);
                      b.addLine(u"c", 2, LineEnd::open, OutputScripts::LineStart::continuation);
                      b.continueLine(u"c2", 2);
                  },
                  {"line rest: b", "open rest 2: c", "continue 2: c2", "keep 2"}},
        BatchCase{"AContinuationOfALineBeforeTheBatchStays",
                  1,
                  [](OutputBatch& b) {
                      b.continueLine(u"x", 7);
                      b.addLine(u"y", 8, LineEnd::closed);
                      b.addLine(u"z", 9, LineEnd::closed);
                  },
                  {"continue 7: x", "line: z", "keep 1"}},
        BatchCase{"AClearDropsTheLinesBeforeItButStays",
                  10,
                  [](OutputBatch& b) {
                      b.addLine(u"a", 0, LineEnd::open);
                      b.clear();
                      b.continueLine(u"gone", 0);
                      b.addLine(u"b", 0, LineEnd::open);
                      b.continueLine(u"b2", 0);
                  },
                  {"clear", "continue 0: gone", "open 0: b", "continue 0: b2", "keep 10"}},
        BatchCase{"AScriptSeesEveryLineGivenBeforeIt",
                  1,
                  [](OutputBatch& b) {
                      b.addLine(u"a", 0, LineEnd::closed);
                      b.addLine(u"b", 1, LineEnd::closed);
                      // The script splits the batch: b is flushed with its own keep before it, and
                      // c, given after it, is removed by the later clear.
                      b.addScript(QStringLiteral("s();"));
                      b.addLine(u"c", 2, LineEnd::closed);
                      b.clear();
                  },
                  {"line: b", "keep 1", "script: s();", "clear", "keep 1"}}),
    [](const testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

TEST(OutputBatch, StaysBoundedWhileTheDocumentIsBusy)
{
    OutputBatch batch(3);
    // After 1000 lines with a scrollback of 3, only the last three are emitted.
    for (int line = 0; line < 1000; ++line)
        batch.addLine(QString::number(line), line, LineEnd::closed);
    const QString script = batch.takeScript();
    EXPECT_EQ(editsOf(script), (QStringList{"line: 997", "line: 998", "line: 999", "keep 3"}));
}

} // namespace
