// How fast server bytes get through the telnet layer, in reads of the size the session makes.
#include "model/Logger.h"
#include "worldDocument/connection/TelnetEndpoint.h"
#include "worldDocument/connection/TelnetParser.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <random>

namespace {

// Each read handed to the parser is at most this many bytes; 1,048,576 session bytes split into
// exactly 256 reads of 4096.
constexpr qsizetype readSize = 4096;
constexpr qsizetype sessionBytes = 1 << 20;

// Replies the parser sends back are only sized, so building them is timed but they go nowhere.
class DiscardingEndpoint : public TelnetEndpoint {
public:
    void sendBytes(const QByteArray& reply) override { benchmark::DoNotOptimize(reply.size()); }
};

// Each int is cast to one char, so 255 becomes the byte 0xFF.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(static_cast<char>(value));
    return result;
}

// Room descriptions, chatter and prompts with 16-colour ANSI, the usual shape of MUD output.
class MudText {
public:
    explicit MudText(bool withProtocol)
        : m_withProtocol(withProtocol)
    {}

    // Appends whole paragraphs until `size` is reached, then truncates, so the last paragraph can
    // be cut inside an escape or a telnet sequence.
    QByteArray make(qsizetype size)
    {
        QByteArray text;
        while (text.size() < size)
            text += paragraph();
        text.truncate(size);
        return text;
    }

private:
    // Heading, three sentences, exits, a speech line and a prompt; protocol bytes come only after
    // the prompt.
    QByteArray paragraph()
    {
        QByteArray text = "\x1b[1;36m" + pick(rooms) + "\x1b[0m\r\n";
        for (int line = 0; line < 3; ++line)
            text += sentence() + "\r\n";
        text += "\x1b[33mExits: north east down\x1b[0m\r\n";
        text += "\x1b[32m" + pick(speakers) + "\x1b[0m says, '" + sentence() + "'\r\n";
        text += "<\x1b[31m120\x1b[0mhp \x1b[34m45\x1b[0mmp> ";
        if (m_withProtocol)
            text += protocol();
        return text;
    }

    QByteArray sentence()
    {
        QByteArray text;
        // With protocol on, a doubled 255 follows words 3, 7 and 11, so each sentence carries
        // three escaped pairs.
        for (int word = 0; word < 12; ++word) {
            text += pick(words);
            // Latin-1 "ÿ" (and binary payloads) reach us escaped as IAC IAC.
            if (m_withProtocol && word % 4 == 3)
                text += bytes({255, 255});
            text += ' ';
        }
        return text;
    }

    // Prompts end in GA or EOR, and servers probe options and the terminal type as they go.
    QByteArray protocol()
    {
        // The option is drawn before the case, from 0 to 49; both draws advance the same
        // generator, so reordering them changes the generated text.
        const int option = static_cast<int>(m_random() % 50);
        switch (m_random() % 4) {
        case 0:
            return bytes({255, 249, 255, 251, option, 255, 253, 24});
        case 1:
            return bytes({255, 239, 255, 253, option, 255, 250, 24, 1, 255, 240});
        case 2:
            return bytes({255, 249, 255, 252, option, 255, 254, option});
        default:
            return bytes({255, 249, 255, 250, 31, 0, 80, 0, 24, 255, 240});
        }
    }

    template <std::size_t N>
    QByteArray pick(const std::array<const char*, N>& choices)
    {
        // Every pick advances the shared generator, so the bytes depend on the exact order of
        // calls.
        return choices[m_random() % N];
    }

    static constexpr std::array<const char*, 4> rooms{"The Market Square", "A Narrow Alley",
                                                      "Temple of the Moon", "The Docks"};
    static constexpr std::array<const char*, 3> speakers{"A merchant", "The town guard", "Gandolf"};
    static constexpr std::array<const char*, 12> words{"the",   "cobbled",  "street", "winds",
                                                       "past",  "a",        "stall",  "selling",
                                                       "bread", "lanterns", "sway",   "overhead"};

    bool m_withProtocol;
    // The fixed seed makes every MudText with the same flag produce the same session.
    std::mt19937 m_random{7};
};

// `mid` gives a shorter last read when the size isn't a multiple of readSize.
QList<QByteArray> reads(const QByteArray& session)
{
    QList<QByteArray> result;
    for (qsizetype at = 0; at < session.size(); at += readSize)
        result.append(session.mid(at, readSize));
    return result;
}

// A new parser is built each iteration, so its state carries across reads within one session but
// not between iterations.
void filterSession(benchmark::State& state, const QList<QByteArray>& session)
{
    // Log lines are formatted as in a session but not printed.
    static const QtMessageHandler silenced =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Q_UNUSED(silenced);
    DiscardingEndpoint endpoint;
    qint64 dataBytes = 0;
    for (auto _ : state) {
        TelnetParser parser(&endpoint, Logger(QStringLiteral("TelnetParser")));
        for (const QByteArray& read : session) {
            const QByteArray data = parser.filterBytes(read);
            benchmark::DoNotOptimize(data.constData());
            dataBytes += data.size();
        }
    }
    qint64 inputBytes = 0;
    for (const QByteArray& read : session)
        inputBytes += read.size();
    // Throughput counts input bytes; "data share" below is output bytes over input bytes, summed
    // over every iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * inputBytes);
    state.counters["data share"] =
        static_cast<double>(dataBytes) / static_cast<double>(state.iterations() * inputBytes);
}

void BM_filterPlainText(benchmark::State& state)
{
    // Static, so the session is built once, outside the timed loop, and reused by every run.
    static const QList<QByteArray> session = reads(MudText(false).make(sessionBytes));
    filterSession(state, session);
}
BENCHMARK(BM_filterPlainText);

void BM_filterTextWithNegotiation(benchmark::State& state)
{
    static const QList<QByteArray> session = reads(MudText(true).make(sessionBytes));
    filterSession(state, session);
}
BENCHMARK(BM_filterTextWithNegotiation);

// The worst case: nothing but escaped 255s, so every byte goes through the state machine.
void BM_filterOnlyEscapedIac(benchmark::State& state)
{
    // 4096 is even, so every read boundary falls between two 255 pairs, never inside one.
    static const QList<QByteArray> session = reads(QByteArray(sessionBytes, '\xFF'));
    filterSession(state, session);
}
BENCHMARK(BM_filterOnlyEscapedIac);

} // namespace
