#pragma once

#include "model/StrOptionSet.h"

// The text faces of a trigger style; foreColor and backColor decide whether its colours apply.
class TrigFace : public StrOptionSet<TrigFace> {
public:
    enum Flag : std::uint64_t {
        normal = 0x1,
        bold = 0x2,
        italic = 0x4,
        underline = 0x8,
        blink = 0x10,
        inverse = 0x20,
        foreColor = 0x40,
        backColor = 0x80
    };

    using StrOptionSet::StrOptionSet;
    constexpr TrigFace() = default;
    constexpr TrigFace(std::initializer_list<Flag> flags)
    {
        for (const Flag flag : flags)
            insert(flag);
    }

    static std::span<const FlagName> writingTable();
};
