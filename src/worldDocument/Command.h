#pragma once

#include <QString>

#include <cstdint>

// Options of a typed command. No option is named yet; every command made today has none, but
// they take part in equality all the same.
struct CmdFlags {
    std::uint64_t rawValue = 0;

    friend bool operator==(const CmdFlags&, const CmdFlags&) = default;
};

// One line of the command history: the command as typed.
struct Command {
    QString cmdStr;
    CmdFlags flags;

    friend bool operator==(const Command&, const Command&) = default;
};
