#include "worldDocument/connection/TelnetParser.h"

#include "worldDocument/connection/TelnetEndpoint.h"

#include <cstring>

namespace {

constexpr quint8 iacByte = 255;
constexpr quint8 echoOption = 1;
constexpr quint8 terminalTypeOption = 24;

// IAC SB TERMINAL-TYPE IS "ANSI" IAC SE
constexpr std::array<quint8, 10> terminalTypeReply{255, 250, 24, 0, 'A', 'N', 'S', 'I', 255, 240};

char asChar(quint8 byte)
{
    return static_cast<char>(byte);
}

} // namespace

TelnetParser::TelnetParser(TelnetEndpoint* endpoint, Logger parserLogger)
    : mEndpoint(endpoint)
    , logger(std::move(parserLogger))
{}

QByteArray TelnetParser::filterBytes(const QByteArray& bytes)
{
    QByteArray data;
    std::vector<qsizetype> promptEnds;
    filterBytes(bytes, data, promptEnds);
    return data;
}

void TelnetParser::filterBytes(QByteArrayView bytes, QByteArray& data,
                               std::vector<qsizetype>& promptEnds)
{
    // Data is never longer than its input, so it is written straight into room of that size.
    const qsizetype start = data.size();
    data.resize(start + bytes.size());
    char* const first = data.data();
    char* out = first + start;
    const char* next = bytes.constData();
    const char* const end = next + bytes.size();
    while (next != end) {
        next = passRun(next, end, out);
        if (next == end)
            break;
        const char byte = *next++;
        if (consume(static_cast<quint8>(byte)))
            *out++ = byte;
        if (mPromptEnded) {
            mPromptEnded = false;
            promptEnds.push_back(out - first);
        }
    }
    data.truncate(out - first);
}

// In text and in the body of a subnegotiation only an IAC changes anything, so the bytes up to
// the next one are taken (or skipped) as a whole: servers send mostly text, and going through
// the state machine for each of its bytes would cost more than the rest of the read path.
const char* TelnetParser::passRun(const char* from, const char* end, char*& out) const
{
    if (mState != StateEnum::normalChar && mState != StateEnum::gotSB)
        return from;
    const auto length = static_cast<std::size_t>(end - from);
    const void* iac = std::memchr(from, iacByte, length);
    const char* runEnd = iac ? static_cast<const char*>(iac) : end;
    if (mState == StateEnum::normalChar) {
        std::memcpy(out, from, static_cast<std::size_t>(runEnd - from));
        out += runEnd - from;
    }
    return runEnd;
}

bool TelnetParser::consume(quint8 byte)
{
    switch (mState) {
    case StateEnum::normalChar:
        if (byte != iacByte)
            return true;
        mState = StateEnum::gotIAC;
        return false;
    case StateEnum::gotIAC:
    case StateEnum::gotIACinSB:
        return consumeCommandByte(byte);
    case StateEnum::gotSB:
        if (byte == iacByte) {
            recordInSubBuffer(byte);
            mState = StateEnum::gotIACinSB;
        }
        return false;
    case StateEnum::gotWILL:
        mState = StateEnum::normalChar;
        answerWill(byte);
        return false;
    case StateEnum::gotWONT:
        mState = StateEnum::normalChar;
        sendDont(byte);
        return false;
    case StateEnum::gotDO:
        mState = StateEnum::normalChar;
        answerDo(byte);
        return false;
    case StateEnum::gotDONT:
        mState = StateEnum::normalChar;
        sendWont(byte);
        return false;
    }
    return false;
}

// A byte after IAC that names no command is dropped like a NOP: guessing that it was meant as
// text would put stray bytes into the output, and it cannot start anything we would answer.
bool TelnetParser::consumeCommandByte(quint8 byte)
{
    const std::optional<CommandsEnum> command = commandFromByte(byte);
    if (!command) {
        mPromptEnded = byte == eorByte && mState == StateEnum::gotIAC;
        mState = StateEnum::normalChar;
        return false;
    }
    return !receivedIAC(*command);
}

bool TelnetParser::receivedIAC(CommandsEnum command)
{
    switch (command) {
    case CommandsEnum::escSE:
        endSubnegotiation();
        mState = StateEnum::normalChar;
        return true;
    case CommandsEnum::escNOP:
    case CommandsEnum::escDM:
    case CommandsEnum::escBRK:
    case CommandsEnum::escIP:
    case CommandsEnum::escAO:
    case CommandsEnum::escAYT:
    case CommandsEnum::escEC:
    case CommandsEnum::escEL:
        mState = StateEnum::normalChar;
        return true;
    case CommandsEnum::escGA:
        // Inside a subnegotiation it only ends the subnegotiation, as any command does.
        mPromptEnded = mState == StateEnum::gotIAC;
        mState = StateEnum::normalChar;
        return true;
    case CommandsEnum::escSB:
        mSubBufferIndex = 0;
        mState = StateEnum::gotSB;
        return true;
    case CommandsEnum::escWILL:
        mState = StateEnum::gotWILL;
        return true;
    case CommandsEnum::escWONT:
        mState = StateEnum::gotWONT;
        return true;
    case CommandsEnum::escDO:
        mState = StateEnum::gotDO;
        return true;
    case CommandsEnum::escDONT:
        mState = StateEnum::gotDONT;
        return true;
    case CommandsEnum::escIAC:
    case CommandsEnum::escIS:
    case CommandsEnum::escTerminalType:
        return receivedDataCommand(command);
    }
    return false;
}

// IAC IAC, IAC 0 and IAC 24 are data in text; inside a subnegotiation they are part of it.
bool TelnetParser::receivedDataCommand(CommandsEnum command)
{
    if (mState != StateEnum::gotIACinSB) {
        mState = StateEnum::normalChar;
        return false;
    }
    recordInSubBuffer(static_cast<quint8>(command));
    logWithIndex(QStringLiteral("sub-buffer got an IAC. len="));
    mState = StateEnum::gotSB;
    return true;
}

// Every SE is answered with the terminal type, whatever it ends: the only subnegotiation we take
// part in is TERMINAL-TYPE, and a server that asks for something else gets an answer it ignores.
void TelnetParser::endSubnegotiation()
{
    logWithIndex(QStringLiteral("sub-buffer got its SE. len="));
    if (mSubBufferIndex < subBufferSize)
        mSubBuffer[static_cast<std::size_t>(mSubBufferIndex)] = 0;
    if (mCommand == CommandsEnum::escTerminalType) {
        sendTerminalType();
        if (logger.admitsInfo())
            logger.info(QStringLiteral("Sent TERMINAL-TYPE ") + QStringLiteral("ANSI"));
    }
}

void TelnetParser::recordInSubBuffer(quint8 byte)
{
    if (mSubBufferIndex >= subBufferSize)
        return;
    mSubBuffer[static_cast<std::size_t>(mSubBufferIndex)] = byte;
    ++mSubBufferIndex;
}

// An offer to echo is answered as if the server had asked us to echo: one WONT ECHO, remembered
// together with the answers to DO and DONT ECHO, so a server that tries all three is refused once.
void TelnetParser::answerWill(quint8 option)
{
    if (option == echoOption)
        answerDo(option);
    else
        sendDont(option);
}

void TelnetParser::sendDont(quint8 option)
{
    if (mDidDont[option])
        return;
    send(CommandsEnum::escDONT, option);
    mDidDont[option] = true;
}

// WILL TERMINAL-TYPE is not remembered: a server may ask again after a reset of its own, and the
// answer can never start a loop because we make no offers unasked.
void TelnetParser::answerDo(quint8 option)
{
    if (option != terminalTypeOption) {
        sendWont(option);
        return;
    }
    mCommand = CommandsEnum::escTerminalType;
    send(CommandsEnum::escWILL, option);
}

void TelnetParser::sendWont(quint8 option)
{
    if (mDidWont[option])
        return;
    send(CommandsEnum::escWONT, option);
    mDidWont[option] = true;
}

void TelnetParser::sendTerminalType()
{
    if (!mEndpoint)
        return;
    mEndpoint->sendBytes(QByteArray(reinterpret_cast<const char*>(terminalTypeReply.data()),
                                    terminalTypeReply.size()));
}

void TelnetParser::send(CommandsEnum command, quint8 option)
{
    if (!mEndpoint)
        return;
    const char reply[] = {asChar(iacByte), asChar(static_cast<quint8>(command)), asChar(option)};
    mEndpoint->sendBytes(QByteArray(reply, sizeof reply));
}

void TelnetParser::logWithIndex(const QString& message) const
{
    if (logger.admitsInfo())
        logger.info(message + QString::number(mSubBufferIndex));
}
