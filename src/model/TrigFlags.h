#pragma once

#include "model/StrOptionSet.h"

// The options of a trigger packed in one word, as files store them. Bit 0x10 has no name.
class TrigFlags : public StrOptionSet<TrigFlags> {
public:
    enum Flag : std::uint64_t {
        matchExactly = 0x1,
        matchToEndOfWord = 0x2,
        matchWholeLine = 0x4,
        disabled = 0x8,
        gag = 0x20,
        matchAtStart = 0x40,
        echoReply = 0x80,
        caseSensitive = 0x100,
        dontUseStyle = 0x200,
        useSubstitution = 0x400,
        useRegex = 0x800
    };

    using StrOptionSet::StrOptionSet;
    constexpr TrigFlags() = default;
    constexpr TrigFlags(std::initializer_list<Flag> flags)
    {
        for (const Flag flag : flags)
            insert(flag);
    }

    static std::span<const FlagName> writingTable();
    // "useSubsitution", as older files spell it.
    static std::span<const FlagName> readingAliases();
};
