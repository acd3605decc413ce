#pragma once

#include <QStringView>

#include <algorithm>

// The highest UTF-16 code unit of a text (0 for the empty text), found in blocks that the compiler
// vectorises: what tells an ASCII or Latin-1 line, nearly every line a server sends, from the
// rest in a few instructions. Stops after the first block that reaches `enough`, so the result is
// exact only below it.
inline char16_t highestCodeUnit(QStringView text, char16_t enough = 0xFFFF)
{
    constexpr qsizetype block = 32;
    const char16_t* const units = text.utf16();
    const qsizetype length = text.size();
    char16_t highest = 0;
    qsizetype position = 0;
    for (; position + block <= length; position += block) {
        for (qsizetype offset = 0; offset < block; ++offset)
            highest = std::max(highest, units[position + offset]);
        if (highest >= enough)
            return highest;
    }
    if (length >= block) {
        // The last block again, overlapping: a vectorised tail.
        for (qsizetype offset = length - block; offset < length; ++offset)
            highest = std::max(highest, units[offset]);
        return highest;
    }
    for (; position < length; ++position)
        highest = std::max(highest, units[position]);
    return highest;
}
