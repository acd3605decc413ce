#pragma once

#include <cstdint>
#include <iterator>

// A small deterministic generator for the benchmarks' text, so every run measures the same lines.
class Dice {
public:
    explicit Dice(std::uint64_t seed)
        : m_state(seed)
    {}

    std::uint32_t next(std::uint32_t bound)
    {
        m_state = m_state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::uint32_t>(m_state >> 33) % bound;
    }

    template <typename List>
    const auto& pick(const List& list)
    {
        return list[next(static_cast<std::uint32_t>(std::size(list)))];
    }

private:
    std::uint64_t m_state;
};
