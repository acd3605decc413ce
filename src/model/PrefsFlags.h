/*
 * Application preference flags as single bits, with a constructor that sets each listed flag and a
 * table of the names they are written under.
 */
#pragma once

#include "model/StrOptionSet.h"

// Application preference flags.
class PrefsFlags : public StrOptionSet<PrefsFlags> {
public:
    // Each value is a distinct bit, so flags combine with | and one set can hold any mix.
    enum Flag : std::uint64_t {
        commandEcho = 0x1,
        startupPicker = 0x2,
        muteSound = 0x4,
        muteSpeaking = 0x8,
        muteClicker = 0x10,
        muteBell = 0x20,
        startupClicker = 0x40,
        useKeypad = 0x80,
        trigsClosed = 0x100,
        varsClosed = 0x200,
        debug = 0x400,
        monoFontsOnly = 0x800,
        defaultWordWrap = 0x1000,
        dontWarnPicker = 0x2000,
        startupEventsWindow = 0x4000
    };

    using StrOptionSet::StrOptionSet;
    constexpr PrefsFlags() = default;
    constexpr PrefsFlags(std::initializer_list<Flag> flags)
    {
        for (const Flag flag : flags)
            insert(flag);
    }

    static std::span<const FlagName> writingTable();
};
