#pragma once

#include "model/Diagnostics.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

// The check both file fuzzers make: arbitrary bytes must never crash the reader, and once a first
// save has normalised what was read (numbers, flag names, line ends folded by XML itself), saving
// what was read again must change nothing. `rewritten` reads bytes and saves them again, empty
// when they do not read, and aborts when a save fails.
template <typename Rewrite>
int checkSaveRoundTrip(const std::uint8_t* data, std::size_t size, Rewrite rewritten)
{
    static const auto silence = Diagnostics::setHandler([](const QString&) {});
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QByteArray first = rewritten(input);
    if (first.isEmpty())
        return 0;
    const QByteArray second = rewritten(first);
    if (rewritten(second) != second)
        std::abort();
    return 0;
}
