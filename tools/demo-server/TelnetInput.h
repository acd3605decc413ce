#pragma once

#include <QByteArray>

#include <vector>

// Separates what a client types from the telnet commands woven into it. Keeps its state between
// reads, because a command may arrive cut across two packets.
class TelnetInput {
public:
    struct Command {
        quint8 verb = 0; // WILL, WONT, DO, DONT or SB
        quint8 option = 0;
        QByteArray payload; // subnegotiation bytes between IAC SB option and IAC SE
    };

    static constexpr quint8 iac = 255;
    static constexpr quint8 dont = 254;
    static constexpr quint8 doCommand = 253;
    static constexpr quint8 wont = 252;
    static constexpr quint8 will = 251;
    static constexpr quint8 sb = 250;
    static constexpr quint8 ga = 249;
    static constexpr quint8 se = 240;
    static constexpr quint8 echo = 1;
    static constexpr quint8 terminalType = 24;

    // Returns the plain data in bytes; commands found on the way are kept for takeCommands().
    QByteArray feed(const QByteArray& bytes);
    std::vector<Command> takeCommands();

private:
    enum class State { Data, Iac, Verb, Sub, SubIac };

    State m_state = State::Data;
    Command m_current;
    std::vector<Command> m_commands;
};
