// Throughput of the output pipeline from a received chunk to the script that adds it to the
// document, the way server text arrives after line cutting: one line per chunk. Bytes are counted
// as the UTF-8 the server sent, so the figures are "MB of server text per second".
#include "model/Diagnostics.h"
#include "model/World.h"
#include "output/OutputPipeline.h"
#include "output/OutputSink.h"

#include "Dice.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <array>
#include <cstdint>

namespace {

const std::array<const char*, 24> words = {
    "The",    "narrow", "alley",   "opens", "onto",  "a",       "square", "where",
    "market", "stalls", "huddle",  "under", "faded", "awnings", "and",    "a",
    "troll",  "guard",  "watches", "you",   "from",  "the",     "gate.",  "<Exits:>"};

// What MUDs colour with: 16 colours with bold, 256 colours, true colour, resets.
const std::array<const char*, 8> sequences = {
    "\x1b[0m",    "\x1b[1;33m",           "\x1b[32m", "\x1b[1;37;44m", "\x1b[38;5;208m",
    "\x1b[0;36m", "\x1b[38;2;255;128;0m", "\x1b[31m"};

// Lines of 60 to 120 visible characters, each ending in "\r\n", with a colour change every few
// words and a reset at the end of most lines.
QStringList colouredLines(int count)
{
    Dice dice(7);
    QStringList lines;
    for (int line = 0; line < count; ++line) {
        const qsizetype visibleLength = 60 + dice.next(61);
        QString text;
        qsizetype visible = 0;
        while (visible < visibleLength) {
            if (dice.next(3) == 0)
                text.append(QLatin1StringView(sequences[dice.next(sequences.size())]));
            const QLatin1StringView word(words[dice.next(words.size())]);
            text.append(word);
            text.append(u' ');
            visible += word.size() + 1;
        }
        if (dice.next(4) != 0)
            text.append(QLatin1StringView("\x1b[0m"));
        text.append(QLatin1StringView("\r\n"));
        lines.append(text);
    }
    return lines;
}

// Keeps what a view would run, so nothing of the work is optimised away.
class DiscardingSink : public OutputSink {
public:
    void runScript(const QString& script) override { benchmark::DoNotOptimize(script.size()); }
    void appendFragment(const QString& html) override { benchmark::DoNotOptimize(html.size()); }
    void dumpDocument(const QString&) override {}
};

void silenceDiagnostics()
{
    static const auto previous = Diagnostics::setHandler([](const QString&) {});
    (void)previous;
}

qsizetype utf8Size(const QStringList& chunks)
{
    qsizetype bytes = 0;
    for (const QString& chunk : chunks)
        bytes += chunk.toUtf8().size();
    return bytes;
}

void runChunks(benchmark::State& state, const QStringList& chunks, const World& world)
{
    silenceDiagnostics();
    DiscardingSink sink;
    OutputPipeline pipeline(sink);
    pipeline.setStyle(world);
    for (auto _ : state) {
        for (const QString& chunk : chunks)
            pipeline.output(chunk);
    }
    state.SetBytesProcessed(state.iterations() * utf8Size(chunks));
    state.SetItemsProcessed(state.iterations() * chunks.size());
}

void runLines(benchmark::State& state, bool ansi, bool html)
{
    World world;
    world.setAnsiEnabled(ansi);
    world.setHtmlEnabled(html);
    runChunks(state, colouredLines(10000), world);
}

void colouredLinesToScripts(benchmark::State& state)
{
    runLines(state, true, false);
}
BENCHMARK(colouredLinesToScripts);

void colouredLinesToScriptsWithHtmlAllowed(benchmark::State& state)
{
    runLines(state, true, true);
}
BENCHMARK(colouredLinesToScriptsWithHtmlAllowed);

void colouredLinesToScriptsWithoutAnsi(benchmark::State& state)
{
    runLines(state, false, false);
}
BENCHMARK(colouredLinesToScriptsWithoutAnsi);

// Half lines: every line arrives in two chunks, so half the scripts are continuations.
void splitLinesToScripts(benchmark::State& state)
{
    QStringList chunks;
    for (const QString& line : colouredLines(10000)) {
        const qsizetype half = line.size() / 2;
        chunks << line.first(half) << line.sliced(half);
    }
    runChunks(state, chunks, World());
}
BENCHMARK(splitLinesToScripts);

} // namespace
