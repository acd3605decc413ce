/*
 * Declares the world option bits, each a distinct power of two, with a constructor that inserts
 * each listed flag and a writingTable that names them for writing.
 */
#pragma once

#include "model/StrOptionSet.h"

// World options: colours, HTML and command echo.
class WorldFlags : public StrOptionSet<WorldFlags> {
public:
    enum Flag : std::uint64_t { ansi = 0x1, echoCmds = 0x2, echoCR = 0x4, html = 0x8 };

    using StrOptionSet::StrOptionSet;
    constexpr WorldFlags() = default;
    constexpr WorldFlags(std::initializer_list<Flag> flags)
    {
        for (const Flag flag : flags)
            insert(flag);
    }

    static std::span<const FlagName> writingTable();
};
