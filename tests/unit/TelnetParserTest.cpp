/*
 * Drives the telnet parser with byte streams and checks the data bytes it lets through and the
 * replies it writes to its endpoint. Most cases go through exchange, which feeds a fresh parser
 * the reads of one connection. Each case is run whole, split at every position and byte by byte,
 * so results must not depend on where reads end. Other tests look at the subnegotiation record and
 * its log lines, the record's size bound, running without a logger or endpoint, and the prompt-end
 * offsets given for IAC GA and IAC EOR.
 */
#include "worldDocument/connection/TelnetParser.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "worldDocument/connection/TelnetEndpoint.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

// Command and option values as the telnet standard numbers them. Codes the cases treat as unknown
// are written as bare numbers instead.
constexpr int EOR = 239, IAC = 255, SE = 240, NOP = 241, GA = 249, SB = 250;
constexpr int WILL = 251, WONT = 252, DO = 253, DONT = 254;
constexpr int ECHO = 1, TTYPE = 24, NAWS = 31;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(static_cast<char>(value));
    return result;
}

// Expected after every IAC SE: IAC SB TERMINAL-TYPE, then IS (0), the name ANSI and IAC SE. The
// cases expect it even for a NAWS subnegotiation and for an SE with no SB before it.
const QByteArray terminalTypeAnswer = bytes({IAC, SB, TTYPE, 0, 'A', 'N', 'S', 'I', IAC, SE});

// Keeps each sendBytes call as its own list entry, so the tests check how replies are split into
// calls as well as their bytes.
class RecordingEndpoint : public TelnetEndpoint {
public:
    void sendBytes(const QByteArray& reply) override { replies.append(reply); }
    QList<QByteArray> replies;
};

struct Exchange {
    QByteArray data;
    QList<QByteArray> replies;

    friend bool operator==(const Exchange&, const Exchange&) = default;
};

void PrintTo(const Exchange& exchange, std::ostream* out)
{
    *out << "data " << exchange.data.toHex(' ').toStdString() << ", replies [";
    for (const QByteArray& reply : exchange.replies)
        *out << ' ' << reply.toHex(' ').toStdString() << ';';
    *out << " ]";
}

// Feeds the reads to a fresh parser, as one connection would.
Exchange exchange(const QList<QByteArray>& reads)
{
    // Each call makes its own endpoint and parser, so no refusal or partial command carries over
    // between runs. The data of all reads is joined, so a whole run, a split run and a byte-wise
    // run can be compared by the total alone.
    RecordingEndpoint endpoint;
    TelnetParser parser(&endpoint, Logger());
    Exchange result;
    for (const QByteArray& read : reads)
        result.data += parser.filterBytes(read);
    result.replies = endpoint.replies;
    return result;
}

struct ExchangeCase {
    const char* label;
    QByteArray input;
    QByteArray data;
    QList<QByteArray> replies;
};

void PrintTo(const ExchangeCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

// The same expected exchange must come out of one read, two reads split anywhere and one byte per
// read, so the parser has to carry partial commands and subnegotiations across reads.
class TelnetParserExchange : public testing::TestWithParam<ExchangeCase> {
protected:
    Exchange expected() const { return {GetParam().data, GetParam().replies}; }
};

TEST_P(TelnetParserExchange, InOneRead)
{
    EXPECT_EQ(exchange({GetParam().input}), expected());
}

TEST_P(TelnetParserExchange, SplitAtEveryPlaceIntoTwoReads)
{
    const QByteArray& input = GetParam().input;
    // cut runs up to size inclusive, so the first and last runs each have an empty read; a
    // three-byte input gives cuts 0, 1, 2 and 3.
    for (qsizetype cut = 0; cut <= input.size(); ++cut)
        EXPECT_EQ(exchange({input.first(cut), input.sliced(cut)}), expected()) << "cut at " << cut;
}

TEST_P(TelnetParserExchange, OneByteAtATime)
{
    QList<QByteArray> reads;
    for (const char byte : GetParam().input)
        reads.append(QByteArray(1, byte));
    EXPECT_EQ(exchange(reads), expected());
}

// Builds IAC 242 '-' through IAC 248 '-': seven commands, each followed by one data byte. If all
// seven commands are consumed, exactly seven dashes remain.
QByteArray ignoredCommands()
{
    QByteArray result;
    for (int command = 242; command <= 248; ++command)
        result += bytes({IAC, command}) + "-";
    return result;
}

// The answering rules these cases fix: WILL and WONT draw DONT, except that WILL ECHO draws WONT
// ECHO. DO and DONT draw WONT, except that DO TERMINAL-TYPE draws WILL each time. Every IAC SE
// draws the terminal-type answer. NOP, GA, codes 242 to 248, 1, 23, 25 and 239 after an IAC
// vanish. IAC IAC gives one 255, while IAC 0 and IAC 24 give the bytes 0 and 24 as data.
INSTANTIATE_TEST_SUITE_P(
    Answers, TelnetParserExchange,
    testing::Values(
        ExchangeCase{"willEchoGetsWont", bytes({IAC, WILL, ECHO}), {}, {bytes({IAC, WONT, ECHO})}},
        ExchangeCase{"willGetsDont", bytes({IAC, WILL, 3}), {}, {bytes({IAC, DONT, 3})}},
        ExchangeCase{"wontGetsDont", bytes({IAC, WONT, 3}), {}, {bytes({IAC, DONT, 3})}},
        ExchangeCase{
            "doTerminalTypeGetsWill", bytes({IAC, DO, TTYPE}), {}, {bytes({IAC, WILL, TTYPE})}},
        ExchangeCase{"doGetsWont", bytes({IAC, DO, NAWS}), {}, {bytes({IAC, WONT, NAWS})}},
        ExchangeCase{"dontGetsWont", bytes({IAC, DONT, NAWS}), {}, {bytes({IAC, WONT, NAWS})}},
        ExchangeCase{"optionsAtTheByteEnds",
                     bytes({IAC, WILL, IAC, IAC, DO, 0, IAC, WONT, 0}) + "x",
                     "x",
                     {bytes({IAC, DONT, 255}), bytes({IAC, WONT, 0}), bytes({IAC, DONT, 0})}},
        ExchangeCase{
            "terminalTypeSend", bytes({IAC, SB, TTYPE, 1, IAC, SE}), {}, {terminalTypeAnswer}},
        ExchangeCase{"unrequestedNaws",
                     bytes({IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE}),
                     {},
                     {terminalTypeAnswer}},
        ExchangeCase{"seOutsideSubnegotiation", bytes({IAC, SE}), {}, {terminalTypeAnswer}},
        ExchangeCase{"negotiationAmidText",
                     "Welcome" + bytes({IAC, WILL, ECHO}) + "\r\n" + bytes({IAC, DO, TTYPE}) +
                         "login: " + bytes({IAC, GA}),
                     "Welcome\r\nlogin: ",
                     {bytes({IAC, WONT, ECHO}), bytes({IAC, WILL, TTYPE})}},
        ExchangeCase{"nopAndGaAreConsumed",
                     "a" + bytes({IAC, NOP}) + "b" + bytes({IAC, GA}) + "c",
                     "abc",
                     {}},
        ExchangeCase{"otherCommandsAreConsumed", ignoredCommands(), "-------", {}},
        ExchangeCase{"unknownCommandBytesAreConsumed",
                     "a" + bytes({IAC, 1}) + "b" + bytes({IAC, 23}) + "c" + bytes({IAC, 25}) + "d" +
                         bytes({IAC, 239}) + "e",
                     "abcde",
                     {}},
        ExchangeCase{"escapedIacIsOneDataByte",
                     "x" + bytes({IAC, IAC, IAC, IAC}) + "y",
                     "x" + bytes({255, 255}) + "y",
                     {}},
        ExchangeCase{
            "iacZeroAndIacTerminalTypeAreData", bytes({IAC, 0, IAC, TTYPE}), bytes({0, TTYPE}), {}},
        // Each refusal is made once per connection, and answers that refuse the same thing share
        // it.
        ExchangeCase{"echoRefusalsShareOneWont",
                     bytes({IAC, WILL, ECHO, IAC, DO, ECHO, IAC, DONT, ECHO, IAC, WILL, ECHO}),
                     {},
                     {bytes({IAC, WONT, ECHO})}},
        ExchangeCase{"willAndWontShareOneDont",
                     bytes({IAC, WILL, 3, IAC, WONT, 3, IAC, WILL, 3}),
                     {},
                     {bytes({IAC, DONT, 3})}},
        ExchangeCase{"doAndDontShareOneWont",
                     bytes({IAC, DO, NAWS, IAC, DONT, NAWS, IAC, DO, NAWS}),
                     {},
                     {bytes({IAC, WONT, NAWS})}},
        ExchangeCase{"wontEchoIsNotDontEcho",
                     bytes({IAC, WILL, ECHO, IAC, WONT, ECHO}),
                     {},
                     {bytes({IAC, WONT, ECHO}), bytes({IAC, DONT, ECHO})}},
        ExchangeCase{
            "terminalTypeIsOfferedEveryTimeButRefusedOnce",
            bytes({IAC, DO, TTYPE, IAC, DONT, TTYPE, IAC, DO, TTYPE, IAC, DONT, TTYPE}),
            {},
            {bytes({IAC, WILL, TTYPE}), bytes({IAC, WONT, TTYPE}), bytes({IAC, WILL, TTYPE})}},
        ExchangeCase{"everySeIsAnswered",
                     bytes({IAC, SB, TTYPE, 1, IAC, SE, IAC, SB, TTYPE, 1, IAC, SE}),
                     {},
                     {terminalTypeAnswer, terminalTypeAnswer}},
        ExchangeCase{"subnegotiationIsNotData",
                     "a" + bytes({IAC, SB, TTYPE, 0}) + "xterm" + bytes({IAC, SE}) + "b",
                     "ab",
                     {terminalTypeAnswer}},
        ExchangeCase{"escapedBytesInSubnegotiation",
                     bytes({IAC, SB, TTYPE, IAC, IAC, 'z', IAC, 0, IAC, TTYPE, IAC, SE}) + "after",
                     "after",
                     {terminalTypeAnswer}},
        ExchangeCase{
            "unfinishedSubnegotiationSwallowsText", bytes({IAC, SB, TTYPE}) + "lost", {}, {}},
        ExchangeCase{"commandInSubnegotiationEndsIt",
                     bytes({IAC, SB, TTYPE, 'x', IAC, NOP}) + "y" +
                         bytes({IAC, SB, TTYPE, IAC, WILL, 3}) + "z",
                     "yz",
                     {bytes({IAC, DONT, 3})}},
        ExchangeCase{"unknownCommandInSubnegotiationEndsIt",
                     bytes({IAC, SB, TTYPE, IAC, 100}) + "y",
                     "y",
                     {}}),
    [](const testing::TestParamInfo<ExchangeCase>& info) { return info.param.label; });

struct SubnegotiationCase {
    const char* label;
    QByteArray input;
    QByteArray recorded;
    QStringList log;
};

void PrintTo(const SubnegotiationCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

const QString seLog = QStringLiteral("m=TelnetParser sub-buffer got its SE. len=");
const QString iacLog = QStringLiteral("m=TelnetParser sub-buffer got an IAC. len=");
const QString sentLog = QStringLiteral("m=TelnetParser Sent TERMINAL-TYPE ANSI");

// Nothing inside a subnegotiation reaches the data. Text after an SB with no SE is lost. An IAC
// followed by NOP, WILL or an unknown byte such as 100 ends the subnegotiation without the
// terminal-type answer, and that command then acts as it would outside, as WILL 3 drawing DONT 3.
class TelnetParserSubnegotiation : public testing::TestWithParam<SubnegotiationCase> {};

// Copies count bytes from the start of the record. count comes from the expected bytes, so
// anything past them, whether left from an earlier subnegotiation or never written, is not
// compared.
QByteArray recordedBytes(const TelnetParser& parser, qsizetype count)
{
    return QByteArray(reinterpret_cast<const char*>(parser.subBuffer().data()), count);
}

TEST_P(TelnetParserSubnegotiation, RecordsEachIacAndLogsTheLength)
{
    const SubnegotiationCase& testCase = GetParam();
    LogRecorder log;
    RecordingEndpoint endpoint;
    TelnetParser parser(&endpoint, Logger(QStringLiteral("TelnetParser")));

    EXPECT_EQ(parser.filterBytes(testCase.input), QByteArray());

    EXPECT_EQ(recordedBytes(parser, testCase.recorded.size()), testCase.recorded);
    EXPECT_EQ(log.messages(), testCase.log);
    EXPECT_EQ(endpoint.replies.count(terminalTypeAnswer), log.messages().count(sentLog));
}

// Inside a subnegotiation only IAC sequences are recorded. An IAC and the byte after it are both
// added, and the new length is logged. IAC SE adds only its IAC, logs that length, then writes a
// zero that the length leaves out. For escapedZeroAndTerminalType that gives 255 0, 255 24, 255
// and the zero, logged as 2, 4 and 5. A new SB starts again at the front, and a lone SE writes
// just the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, TelnetParserSubnegotiation,
    testing::Values(
        SubnegotiationCase{"terminalTypeSend",
                           bytes({IAC, SB, TTYPE, 1, IAC, SE}),
                           bytes({255, 0}),
                           {seLog + "1", sentLog}},
        // Both IACs of an escaped 255 are recorded; the terminating zero follows without
        // counting.
        SubnegotiationCase{"escapedIac",
                           bytes({IAC, SB, TTYPE, IAC, IAC, 'z', IAC, SE}),
                           bytes({255, 255, 255, 0}),
                           {iacLog + "2", seLog + "3", sentLog}},
        SubnegotiationCase{"escapedZeroAndTerminalType",
                           bytes({IAC, SB, TTYPE, IAC, 0, IAC, TTYPE, IAC, SE}),
                           bytes({255, 0, 255, 24, 255, 0}),
                           {iacLog + "2", iacLog + "4", seLog + "5", sentLog}},
        SubnegotiationCase{"eachSubnegotiationStartsAtTheFront",
                           bytes({IAC, SB, TTYPE, IAC, IAC, IAC, SE, IAC, SB, 'q', IAC, SE}),
                           bytes({255, 0, 255, 0}),
                           {iacLog + "2", seLog + "3", sentLog, seLog + "1", sentLog}},
        SubnegotiationCase{
            "seWithoutSubnegotiation", bytes({IAC, SE}), bytes({0}), {seLog + "0", sentLog}}),
    [](const testing::TestParamInfo<SubnegotiationCase>& info) { return info.param.label; });

class TelnetParserSubBufferBound : public testing::TestWithParam<int> {};

// The record holds 80 bytes; a longer subnegotiation is still parsed and answered in full.
TEST_P(TelnetParserSubBufferBound, StopsRecordingAtEightyBytes)
{
    const int escapedIacs = GetParam();
    QByteArray input = bytes({IAC, SB, TTYPE});
    for (int i = 0; i < escapedIacs; ++i)
        input += bytes({IAC, IAC});
    // The length logged at the SE is the recorded pairs plus the SE's own IAC, capped at the size:
    // 39 pairs give 79, and 40 give min(81, 80) = 80.
    const int beforeSe = std::min(2 * escapedIacs + 1, TelnetParser::subBufferSize);

    LogRecorder log;
    RecordingEndpoint endpoint;
    TelnetParser parser(&endpoint, Logger(QStringLiteral("TelnetParser")));
    parser.filterBytes(input);
    // Before the SE each escaped IAC has recorded two bytes, so 200 pairs would reach 400, but the
    // index stops at subBufferSize.
    EXPECT_EQ(parser.subBufferIndex(), std::min(2 * escapedIacs, TelnetParser::subBufferSize));

    EXPECT_EQ(parser.filterBytes(bytes({IAC, SE}) + "text"), "text");
    EXPECT_EQ(parser.subBufferIndex(), beforeSe);
    EXPECT_EQ(recordedBytes(parser, beforeSe), QByteArray(beforeSe, '\xFF'));
    // A zero is checked only where a slot is left after the SE's IAC; from 40 pairs on, the index
    // equals the size and no slot remains.
    if (beforeSe < TelnetParser::subBufferSize) {
        EXPECT_EQ(parser.subBuffer()[static_cast<std::size_t>(beforeSe)], 0);
    }
    EXPECT_EQ(endpoint.replies, QList<QByteArray>{terminalTypeAnswer});
    // Only the last two lines are compared, because the lines before them vary with the number of
    // escaped IACs; the size check keeps sliced from starting below zero.
    ASSERT_GE(log.messages().size(), 2);
    EXPECT_EQ(log.messages().sliced(log.messages().size() - 2),
              (QStringList{seLog + QString::number(beforeSe), sentLog}));
}

// 0 and 1 stay far below the bound. 39 fills all but the zero's slot. 40 fills the record exactly,
// so the SE's IAC is left out. 41 and 200 go past it.
INSTANTIATE_TEST_SUITE_P(EscapedIacs, TelnetParserSubBufferBound,
                         testing::Values(0, 1, 39, 40, 41, 200));

TEST(TelnetParser, WithoutLoggerLogsNothing)
{
    LogRecorder log;
    RecordingEndpoint endpoint;
    TelnetParser parser;
    parser.setEndpoint(&endpoint);

    parser.filterBytes(bytes({IAC, SB, TTYPE, IAC, IAC, IAC, SE}));

    EXPECT_EQ(endpoint.replies, QList<QByteArray>{terminalTypeAnswer});
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

// Without an endpoint nothing is sent, yet refusals are still remembered. WILL 3 in the first read
// uses up the DONT 3 refusal, so WONT 3 after setEndpoint draws nothing, while the new WILL 4
// draws DONT 4.
TEST(TelnetParser, WithoutEndpointStillFiltersAndRemembers)
{
    RecordingEndpoint endpoint;
    TelnetParser parser;
    // This IAC SE would draw the terminal-type answer; with no endpoint it is not sent, and it is
    // not sent later once setEndpoint is called either.
    EXPECT_EQ(parser.filterBytes("a" + bytes({IAC, WILL, 3, IAC, SB, 1, IAC, SE}) + "b"), "ab");

    parser.setEndpoint(&endpoint);
    parser.filterBytes(bytes({IAC, WONT, 3, IAC, WILL, 4}));
    EXPECT_EQ(endpoint.replies, QList<QByteArray>{bytes({IAC, DONT, 4})});
}

// IAC GA and IAC EOR end a prompt: the parser says where, in the data it has given so far.
TEST(TelnetParser, MarksWherePromptsEnd)
{
    // promptEnds holds one offset into the data per mark. In the two case, GA and EOR after a both
    // give 1, and the GA after b gives 2.
    struct Case {
        const char* label;
        QList<QByteArray> reads;
        QByteArray data;
        std::vector<qsizetype> promptEnds;
    };
    const Case cases[] = {
        {"GA", {"login: " + bytes({IAC, GA}) + "x"}, "login: x", {7}},
        {"EOR", {"hp> " + bytes({IAC, EOR})}, "hp> ", {4}},
        {"split after IAC", {"hp> " + bytes({IAC}), bytes({GA}) + "ok"}, "hp> ok", {4}},
        {"two", {"a" + bytes({IAC, GA, IAC, EOR}) + "b" + bytes({IAC, GA})}, "ab", {1, 1, 2}},
        // Inside a subnegotiation an IAC and a command only end the subnegotiation.
        {"in subnegotiation", {bytes({IAC, SB, TTYPE, IAC, GA}) + "z"}, "z", {}},
        {"escaped data", {bytes({IAC, IAC, GA})}, bytes({IAC, GA}), {}},
        {"none", {"plain" + bytes({IAC, NOP})}, "plain", {}},
    };
    for (const Case& testCase : cases) {
        RecordingEndpoint endpoint;
        TelnetParser parser(&endpoint, Logger());
        QByteArray data;
        std::vector<qsizetype> promptEnds;
        for (const QByteArray& read : testCase.reads)
            parser.filterBytes(read, data, promptEnds);
        EXPECT_EQ(data, testCase.data) << testCase.label;
        EXPECT_EQ(promptEnds, testCase.promptEnds) << testCase.label;
        // Every case, including the one whose IAC GA ended a subnegotiation, must leave the parser
        // outside any command.
        EXPECT_EQ(parser.state(), TelnetParser::StateEnum::normalChar) << testCase.label;
    }
}

} // namespace
