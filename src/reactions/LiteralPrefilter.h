#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Finds which of many literals occur in a line, in one pass over the line (Aho-Corasick).
// Immutable once built; const members are safe to call from several threads at once.
class LiteralPrefilter {
public:
    // Thousands of literals make tens of thousands of states; past this many table entries the
    // deeper states, which a line rarely reaches, keep their few edges in a sorted list instead.
    static constexpr std::size_t defaultDenseLimit = std::size_t{1} << 20;

    LiteralPrefilter() = default; // knows no literal
    // Each literal (already folded, non-empty; empty ones are ignored) with the id it reports.
    // Several literals may share an id; the same literal may carry several ids. Tests pass a
    // small denseLimit to send the scan through the deeper states' path.
    explicit LiteralPrefilter(const std::vector<std::pair<QString, std::uint32_t>>& literals,
                              std::size_t denseLimit = defaultDenseLimit);

    // The ids of all literals occurring in `foldedText`, ascending, without repeats (ids is
    // cleared first).
    void findIds(QStringView foldedText, std::vector<std::uint32_t>& ids) const;

    // Full Unicode case folding (ß gives "ss", the Kelvin sign gives "k"), the same for every
    // locale. Folding is done code point by code point, so a folded piece of a text is a piece
    // of the folded text.
    static QString foldCase(QStringView text);
    // Server text is mostly ASCII, where folding is lowering A-Z: a caller that has asked once
    // can fold such a text without foldCase asking again.
    static bool isAscii(QStringView text);
    static QString foldAsciiCase(QStringView text);

private:
    // A transition is the next state's code: twice the state's row offset in m_dense for a
    // state with a full row, so a step is a shift, an add and a load; the complement of twice
    // the state's number for a deeper one. Either way one more (inside the complement) when the
    // state has ids to report, so the scan leaves its loop only for those.
    std::int32_t codeOf(std::int32_t state, bool reports) const;
    static bool reportsAt(std::int32_t code) { return ((code ^ (code >> 31)) & 1) != 0; }
    std::int32_t stateOf(std::int32_t code) const;
    std::int32_t sparseStep(std::int32_t code, std::uint16_t unitClass) const;
    void report(std::int32_t state, std::vector<std::uint32_t>& ids) const;
    void sortUnique(std::vector<std::uint32_t>& ids) const;

    static constexpr std::size_t blockCount = 256;
    static constexpr std::size_t blockSize = 256;
    std::size_t classIndex(char16_t unit) const
    {
        return static_cast<std::size_t>(m_classBlockOf[unit >> 8]) * blockSize + (unit & 0xff);
    }

    // Code units that occur in no literal share one class, so their column leads to the root.
    // Empty when there is no literal.
    std::vector<std::uint16_t> m_classBlockOf; // per high byte, a block of m_classOf
    std::vector<std::uint16_t> m_classOf;      // per block and low byte, the class
    std::uint16_t m_classBlocks = 0;
    std::int32_t m_classCount = 0;
    // States are numbered breadth first, so the shallow states that a scan spends its time in
    // have full rows: m_denseStates rows of m_classCount encoded transitions.
    std::int32_t m_denseStates = 0;
    std::vector<std::int32_t> m_dense;
    // The deeper states keep their trie edges, sorted by class, and fall back along m_fail.
    std::vector<std::int32_t> m_edgeBegin; // per deep state, plus one
    std::vector<std::uint16_t> m_edgeClass;
    std::vector<std::int32_t> m_edgeTarget;
    std::vector<std::int32_t> m_fail;
    // The ids each state ends itself, and the next shorter suffix state that ends any (or -1).
    std::vector<std::int32_t> m_idBegin; // per state, plus one
    std::vector<std::uint32_t> m_ids;
    std::vector<std::int32_t> m_outputLink;
    std::uint32_t m_maxId = 0;
};
