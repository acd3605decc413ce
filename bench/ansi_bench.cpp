// Throughput of the ANSI converter on server text. Bytes are counted as the UTF-8 the server
// sent, not as the UTF-16 the converter reads, so the figures are "MB of server text per second".
#include "model/Diagnostics.h"
#include "output/Ansi2HtmlParser.h"

#include "Dice.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <array>
#include <cstdint>

namespace {

using Output = Ansi2HtmlParser::Output;

constexpr qsizetype chunkSize = 4096; // what one read of the session hands on, at most

const std::array<const char*, 24> words = {
    "The",    "narrow", "alley",   "opens", "onto",  "a",       "square", "where",
    "market", "stalls", "huddle",  "under", "faded", "awnings", "and",    "a",
    "troll",  "guard",  "watches", "you",   "from",  "the",     "gate.",  "Exits:"};

// What MUDs send: 16 colours with bold, 256 colours, true colour, resets.
const std::array<const char*, 10> sequences = {"\x1b[0m",        "\x1b[1;33m",
                                               "\x1b[32m",       "\x1b[1;37;44m",
                                               "\x1b[38;5;208m", "\x1b[38;5;244m",
                                               "\x1b[48;5;22m",  "\x1b[38;2;255;128;0m",
                                               "\x1b[0;36m",     "\x1b[38;2;10;20;200;48;2;0;0;0m"};

QString colouredMudText(qsizetype length)
{
    Dice dice(42);
    QString text;
    text.reserve(length + 64);
    while (text.size() < length) {
        const std::uint32_t lineWords = 8 + dice.next(8);
        for (std::uint32_t i = 0; i < lineWords; ++i) {
            if (dice.next(4) == 0)
                text.append(QLatin1StringView(sequences[dice.next(sequences.size())]));
            text.append(QLatin1StringView(words[dice.next(words.size())]));
            text.append(u' ');
        }
        text.append(QLatin1StringView("\x1b[0m\r\n"));
    }
    text.truncate(length);
    return text;
}

QString plainMudText(qsizetype length)
{
    QString text = colouredMudText(length);
    text.remove(QChar(Ansi2HtmlParser::esc));
    return text;
}

QStringList chunked(const QString& text)
{
    QStringList chunks;
    for (qsizetype at = 0; at < text.size(); at += chunkSize)
        chunks.append(text.mid(at, chunkSize));
    return chunks;
}

void silenceDiagnostics()
{
    static const auto previous = Diagnostics::setHandler([](const QString&) {});
    (void)previous;
}

// A megabyte of server text, converted chunk by chunk as the output view does.
void convertChunks(benchmark::State& state, const QString& text, Output output)
{
    silenceDiagnostics();
    const QStringList chunks = chunked(text);
    Ansi2HtmlParser parser;
    for (auto _ : state) {
        for (const QString& chunk : chunks)
            benchmark::DoNotOptimize(parser.parse(chunk, output));
    }
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

void colouredChunks(benchmark::State& state)
{
    convertChunks(state, colouredMudText(1 << 20), static_cast<Output>(state.range(0)));
}
BENCHMARK(colouredChunks)->ArgName("plainText")->Arg(0)->Arg(1);

void plainChunks(benchmark::State& state)
{
    convertChunks(state, plainMudText(1 << 20), static_cast<Output>(state.range(0)));
}
BENCHMARK(plainChunks)->ArgName("plainText")->Arg(0)->Arg(1);

// The same plain text after a colour: the replayed colour wraps every chunk in a span, so the
// text is copied instead of shared.
void plainChunksInColour(benchmark::State& state)
{
    silenceDiagnostics();
    const QStringList chunks = chunked(plainMudText(1 << 20));
    Ansi2HtmlParser parser;
    parser.parse(QStringLiteral("\x1b[1;32m"), Output::html);
    qsizetype bytes = 0;
    for (const QString& chunk : chunks)
        bytes += chunk.toUtf8().size();
    for (auto _ : state) {
        for (const QString& chunk : chunks)
            benchmark::DoNotOptimize(parser.parse(chunk, Output::html));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(plainChunksInColour);

// One huge chunk: the time per byte must not grow with the size (no quadratic copying). Run
// under heaptrack to see the allocations.
void oneHugeChunk(benchmark::State& state)
{
    silenceDiagnostics();
    const QString text = colouredMudText(state.range(0));
    qsizetype outputSize = 0;
    for (auto _ : state) {
        Ansi2HtmlParser parser;
        const QString html = parser.parse(text, Output::html);
        outputSize = html.size();
        benchmark::DoNotOptimize(html);
    }
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
    state.counters["outputPerInput"] = static_cast<double>(outputSize) / text.size();
}
BENCHMARK(oneHugeChunk)->Arg(1 << 20)->Arg(4 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace
