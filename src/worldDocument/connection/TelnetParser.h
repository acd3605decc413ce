#pragma once

#include "model/Logger.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class TelnetEndpoint;

// Takes the telnet protocol out of what a server sends and answers its negotiation. The only
// option it accepts is TERMINAL-TYPE, for which it claims "ANSI"; every other option is refused,
// each refusal at most once per connection so that a server repeating itself cannot start a
// negotiation loop. IAC GA and IAC EOR mark where a prompt ends. One parser lives for one
// connection: a new connection makes a new parser.
class TelnetParser {
public:
    enum class StateEnum {
        normalChar,
        gotIAC,
        gotSB,
        gotWILL,
        gotWONT,
        gotDO,
        gotDONT,
        gotIACinSB,
    };

    enum class CommandsEnum : quint8 {
        escIS = 0,
        escTerminalType = 24,
        escSE = 240,
        escNOP = 241,
        escDM = 242,
        escBRK = 243,
        escIP = 244,
        escAO = 245,
        escAYT = 246,
        escEC = 247,
        escEL = 248,
        escGA = 249,
        escSB = 250,
        escWILL = 251,
        escWONT = 252,
        escDO = 253,
        escDONT = 254,
        escIAC = 255,
    };

    static constexpr int subBufferSize = 80;
    // END-OF-RECORD (RFC 885), which servers send after a prompt as others send GA. It names no
    // command of the table above and is handled apart.
    static constexpr quint8 eorByte = 239;

    // Empty for a byte that names no command (1 to 23, 25 to 239).
    static constexpr std::optional<CommandsEnum> commandFromByte(quint8 byte)
    {
        if (byte == 0 || byte == 24 || byte >= 240)
            return static_cast<CommandsEnum>(byte);
        return std::nullopt;
    }

    TelnetParser() = default;
    TelnetParser(TelnetEndpoint* endpoint, Logger parserLogger);

    // The endpoint is not owned and must outlive the parser's use; without one, replies are
    // dropped.
    void setEndpoint(TelnetEndpoint* endpoint) { mEndpoint = endpoint; }
    void setLogger(Logger newLogger) { logger = std::move(newLogger); }

    // The data bytes among `bytes`, in order; replies are written to the endpoint as they arise.
    // A command cut off at the end carries over to the next call.
    QByteArray filterBytes(const QByteArray& bytes);
    // The same, appending the data bytes to `data`. Each IAC GA and IAC EOR adds the size `data`
    // has at that point to `promptEnds`: the prompt before it is complete.
    void filterBytes(QByteArrayView bytes, QByteArray& data, std::vector<qsizetype>& promptEnds);

    // Handles the command that followed an IAC; false when its byte is data after all.
    bool receivedIAC(CommandsEnum command);

    void sendDont(quint8 option);
    void answerDo(quint8 option);
    void sendWont(quint8 option);

    StateEnum state() const { return mState; }
    CommandsEnum command() const { return mCommand; }
    // Next free position of the subnegotiation record; never past `subBufferSize`.
    int subBufferIndex() const { return mSubBufferIndex; }
    const std::array<quint8, subBufferSize>& subBuffer() const { return mSubBuffer; }

private:
    const char* passRun(const char* from, const char* end, char*& out) const;
    // Whether the byte is data.
    bool consume(quint8 byte);
    bool consumeCommandByte(quint8 byte);
    bool receivedDataCommand(CommandsEnum command);
    void answerWill(quint8 option);
    void endSubnegotiation();
    void recordInSubBuffer(quint8 byte);
    void sendTerminalType();
    void send(CommandsEnum command, quint8 option);
    void logWithIndex(const QString& message) const;

    TelnetEndpoint* mEndpoint = nullptr;
    Logger logger;
    CommandsEnum mCommand = CommandsEnum::escTerminalType;
    StateEnum mState = StateEnum::normalChar;
    std::array<quint8, subBufferSize> mSubBuffer{};
    int mSubBufferIndex = 0;
    std::array<bool, 256> mDidWont{};
    std::array<bool, 256> mDidDont{};
    bool mPromptEnded = false;
};
