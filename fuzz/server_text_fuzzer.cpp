// Server text, cut into reads at arbitrary places, must give the same lines and the same held
// rest as in one read: the escape carry joins a sequence that a cut splits, and the line cutter a
// line. What comes out, put together, is what went in.
//
// Input: a count n (first byte, modulo 16), n piece lengths (one byte each), then the text as
// UTF-8. The text is fed in pieces of those lengths (in characters), the rest in one last piece.
#include "worldDocument/connection/EscapeCarry.h"
#include "worldDocument/connection/LineCutter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int maxCuts = 16;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Outcome {
    std::vector<QString> lines;
    QString held;
    QString passed; // everything the carry let through
};

Outcome cutIntoLines(const QList<QString>& pieces)
{
    EscapeCarry carry;
    LineCutter cutter;
    Outcome outcome;
    for (const QString& piece : pieces) {
        const QString text = carry.pass(piece);
        outcome.passed += text;
        for (QString& line : cutter.cut(text))
            outcome.lines.push_back(std::move(line));
    }
    outcome.held = cutter.takeHeldLine();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int cuts = data[0] % maxCuts;
    if (size < static_cast<std::size_t>(1 + cuts))
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1 + cuts),
                                           static_cast<qsizetype>(size) - 1 - cuts);
    // Shorter than the longest sequence carried, so nothing is dropped for its length.
    if (text.size() >= EscapeCarry::longestSequence)
        return 0;
    QList<QString> pieces;
    qsizetype at = 0;
    for (int i = 0; i < cuts; ++i) {
        const qsizetype length = qMin<qsizetype>(data[1 + i], text.size() - at);
        pieces.append(text.sliced(at, length));
        at += length;
    }
    pieces.append(text.sliced(at));

    const Outcome whole = cutIntoLines({text});
    const Outcome inPieces = cutIntoLines(pieces);
    require(inPieces.lines == whole.lines);
    require(inPieces.held == whole.held);
    require(inPieces.passed == whole.passed);

    QString joined;
    for (const QString& line : whole.lines)
        joined += line;
    require(joined + whole.held == whole.passed);
    require(text.startsWith(whole.passed));
    return 0;
}
