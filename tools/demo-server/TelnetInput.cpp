/*
 * Runs a byte-by-byte state machine over client input whose state persists between calls, so a
 * command split across reads carries on where it stopped. Plain bytes and escaped 255s go into the
 * returned data. WILL, WONT, DO and DONT become commands with an option, and SB gathers a payload
 * until IAC SE. Commands accumulate until takeCommands hands them over and empties the list.
 */
#include "TelnetInput.h"

#include <utility>

QByteArray TelnetInput::feed(const QByteArray& bytes)
{
    QByteArray data;
    data.reserve(bytes.size());
    for (const char raw : bytes) {
        const auto byte = static_cast<quint8>(raw);
        switch (m_state) {
        case State::Data:
            if (byte == iac)
                m_state = State::Iac;
            else
                data.append(raw);
            break;
        case State::Iac:
            if (byte == iac) {
                data.append(raw);
                m_state = State::Data;
            } else if (byte >= will || byte == sb) {
                m_current = Command{byte, 0, {}};
                m_state = State::Verb;
            } else {
                // Two-byte commands (GA, NOP, AYT...) carry nothing a demo needs.
                m_state = State::Data;
            }
            break;
        case State::Verb:
            m_current.option = byte;
            if (m_current.verb == sb) {
                m_state = State::Sub;
            } else {
                // Commands other than SB are complete once their option byte arrives.
                m_commands.push_back(std::move(m_current));
                m_state = State::Data;
            }
            break;
        case State::Sub:
            // An IAC inside a subnegotiation either escapes a literal 255 or begins IAC SE.
            if (byte == iac)
                m_state = State::SubIac;
            else
                m_current.payload.append(raw);
            break;
        case State::SubIac:
            if (byte == se) {
                m_commands.push_back(std::move(m_current));
                m_state = State::Data;
            } else {
                // IAC IAC inside a subnegotiation is a literal 255; anything else is a
                // malformed sequence we keep reading through rather than lose sync on.
                if (byte == iac)
                    m_current.payload.append(raw);
                m_state = State::Sub;
            }
            break;
        }
    }
    return data;
}

std::vector<TelnetInput::Command> TelnetInput::takeCommands()
{
    // Returns the gathered commands and leaves the list empty, so each command is answered once.
    return std::exchange(m_commands, {});
}
