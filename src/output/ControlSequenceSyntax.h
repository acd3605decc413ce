#pragma once

// How the characters after ESC "[" are read, as ECMA-48 and xterm read them. The ANSI converter
// and the session's escape carry must agree on where a sequence ends, or a sequence that one
// holds back for the next read is shown as text by the other.
class ControlSequenceSyntax {
public:
    enum class Role {
        parameter, // 0x20-0x3F: parameter and intermediate bytes; the sequence goes on
        final,     // 0x40-0x7E: ends the sequence and names its function
        control,   // a C0 control done where it stands; the sequence goes on around it
        stop,      // ends the sequence unfinished and is then read as it would be outside one
    };

    static constexpr char16_t esc = u'\x1b';

    // A line end stops a sequence rather than being done inside it: a line is the unit the
    // session cuts, matches and shows, so no sequence runs from one line into the next. ESC starts
    // another sequence, CAN and SUB cancel one, and DEL and every character beyond ASCII have no
    // place in one.
    static constexpr Role roleOf(char16_t character)
    {
        if (character >= 0x20 && character <= 0x3f)
            return Role::parameter;
        if (character >= 0x40 && character <= 0x7e)
            return Role::final;
        if (character >= 0x20 || character == u'\n' || character == u'\r' || character == esc ||
            character == 0x18 || character == 0x1a)
            return Role::stop;
        return Role::control;
    }

    // After a lone ESC (not followed by "["), a control keeps its meaning instead of being taken
    // as the escape's second character.
    static constexpr bool isControlAfterEscape(char16_t character)
    {
        return character < 0x20 && character != esc;
    }
};
