// Arbitrary server bytes, cut into reads at arbitrary places, must give the same text, the same
// prompt ends and the same replies as in one read; every reply must be a telnet command we mean to
// send, each refusal at most once per option; and the subnegotiation record must stay inside its
// buffer.
//
// Input: a count n (first byte, modulo 16), n piece lengths (one byte each), then the stream.
// The stream is fed in pieces of those lengths, the rest in one last read.
#include "model/Logger.h"
#include "worldDocument/connection/TelnetEndpoint.h"
#include "worldDocument/connection/TelnetParser.h"

#include <QList>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int maxCuts = 16;
constexpr char iac = static_cast<char>(255);
constexpr char will = static_cast<char>(251);
constexpr char wont = static_cast<char>(252);
constexpr char dont = static_cast<char>(254);

const QByteArray terminalTypeAnswer("\xFF\xFA\x18\x00"
                                    "ANSI\xFF\xF0",
                                    10);

void require(bool condition)
{
    if (!condition)
        std::abort();
}

class CheckingEndpoint : public TelnetEndpoint {
public:
    explicit CheckingEndpoint(const TelnetParser& parser)
        : m_parser(parser)
    {}

    void sendBytes(const QByteArray& reply) override
    {
        require(m_parser.subBufferIndex() >= 0);
        require(m_parser.subBufferIndex() <= TelnetParser::subBufferSize);
        if (reply != terminalTypeAnswer)
            checkCommand(reply);
        replies += reply;
    }

    QByteArray replies;

private:
    void checkCommand(const QByteArray& reply)
    {
        require(reply.size() == 3 && reply[0] == iac);
        const auto option = static_cast<quint8>(reply[2]);
        if (reply[1] == will) {
            require(option == 24);
        } else if (reply[1] == wont) {
            require(!m_wontSent[option]);
            m_wontSent[option] = true;
        } else {
            require(reply[1] == dont && !m_dontSent[option]);
            m_dontSent[option] = true;
        }
    }

    const TelnetParser& m_parser;
    std::array<bool, 256> m_wontSent{};
    std::array<bool, 256> m_dontSent{};
};

struct Outcome {
    QByteArray data;
    std::vector<qsizetype> promptEnds;
    QByteArray replies;
};

Outcome filter(const QList<QByteArray>& reads)
{
    TelnetParser parser;
    CheckingEndpoint endpoint(parser);
    parser.setEndpoint(&endpoint);
    parser.setLogger(Logger(QStringLiteral("TelnetParser")));
    Outcome outcome;
    for (const QByteArray& read : reads) {
        const qsizetype before = outcome.data.size();
        parser.filterBytes(read, outcome.data, outcome.promptEnds);
        require(outcome.data.size() - before <= read.size());
        require(parser.subBufferIndex() >= 0);
        require(parser.subBufferIndex() <= TelnetParser::subBufferSize);
    }
    for (const qsizetype promptEnd : outcome.promptEnds)
        require(promptEnd >= 0 && promptEnd <= outcome.data.size());
    outcome.replies = endpoint.replies;
    return outcome;
}

QList<QByteArray> cut(const QByteArray& input)
{
    if (input.isEmpty())
        return {};
    const int cuts = static_cast<quint8>(input[0]) % maxCuts;
    qsizetype at = 1 + cuts;
    if (at > input.size())
        return {};
    QList<QByteArray> pieces;
    for (int i = 0; i < cuts; ++i) {
        const qsizetype length =
            qMin<qsizetype>(static_cast<quint8>(input[1 + i]), input.size() - at);
        pieces.append(input.sliced(at, length));
        at += length;
    }
    pieces.append(input.sliced(at));
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The parser's log lines are built as in a session but not printed.
    static const QtMessageHandler silenced =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Q_UNUSED(silenced);

    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> pieces = cut(input);
    if (pieces.isEmpty())
        return 0;
    QByteArray stream;
    for (const QByteArray& piece : pieces)
        stream += piece;

    const Outcome whole = filter({stream});
    const Outcome inPieces = filter(pieces);
    require(inPieces.data == whole.data);
    require(inPieces.promptEnds == whole.promptEnds);
    require(inPieces.replies == whole.replies);
    return 0;
}
