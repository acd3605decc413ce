#pragma once

#include <QtGlobal>

// A range of UTF-16 positions in a line, from `start` up to (not including) `end`.
struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;

    qsizetype length() const { return end - start; }

    friend bool operator==(const TextRange&, const TextRange&) = default;
};
