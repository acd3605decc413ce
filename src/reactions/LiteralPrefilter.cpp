/*
 * Builds an Aho-Corasick automaton over literals and scans case-folded text with it. The
 * constructor maps code units to classes through a two-level table, builds a trie of classes,
 * renumbers it breadth first, and adds fail and output links. The first states then get full
 * transition rows and the rest get edge lists. findIds steps by encoded transition codes, using
 * sparseStep for deep states and report when a code carries its reporting bit, then sorts the ids.
 * The fold helpers produce the folded form the scan expects.
 */
#include "reactions/LiteralPrefilter.h"

#include "reactions/HighestCodeUnit.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <utility>

namespace {

// Count of distinct UTF-16 code units; when literals use all of them, no class is left over to be
// the unused class 0.
constexpr std::size_t unitCount = 0x10000;

// Folding turns one code unit into at most three (U+0390, U+FB03) and a surrogate pair into a
// pair.
constexpr qsizetype maxFoldGrowth = 3;
// ICU counts in int32_t; longer texts are folded piece by piece.
constexpr qsizetype foldChunk = qsizetype{1} << 20;

// Reports longer than this are sorted through a bitmap of the ids, when that stays small.
constexpr std::size_t bitmapSortThreshold = 64;
// Keeps the bitmap at most 2^24 bits (2 MiB) per thread.
constexpr std::uint32_t bitmapSortIdLimit = std::uint32_t{1} << 24;

// Transition codes hold twice a row offset in an int32_t.
constexpr std::size_t maxDenseLimit = std::size_t{1} << 29;

// Parent state in the high bits and class in the low 16, so each (state, class) pair names one
// trie edge.
std::uint64_t edgeKey(std::int32_t state, std::uint16_t unitClass)
{
    return (static_cast<std::uint64_t>(state) << 16) | unitClass;
}

struct TrieEdge {
    std::int32_t parent;
    std::uint16_t unitClass;
    std::int32_t child;
};

} // namespace

LiteralPrefilter::LiteralPrefilter(const std::vector<std::pair<QString, std::uint32_t>>& literals,
                                   std::size_t denseLimit)
{
    // With no code unit at all (no literals, or only empty ones), the prefilter stays empty and
    // findIds finds nothing.
    std::vector<char16_t> units;
    for (const auto& literal : literals) {
        for (const QChar unit : literal.first)
            units.push_back(unit.unicode());
    }
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    if (units.empty())
        return;

    // Class 0 is the "no literal has it" class, unless the literals use every code unit. Units
    // are looked up by high byte, then low byte: high bytes no literal uses share block 0, all
    // class 0, so a table for ASCII literals is two blocks.
    m_classBlockOf.assign(blockCount, 0);
    for (const char16_t unit : units) {
        std::uint16_t& block = m_classBlockOf[unit >> 8];
        if (block == 0)
            block = static_cast<std::uint16_t>(++m_classBlocks);
    }
    // One more block than m_classBlocks, for the shared all-zero block 0. E.g. literals "ab" and
    // "b": a and b share high byte 0 and so block 1; a gets class 1, b class 2, every other unit
    // class 0, and m_classCount is 3.
    m_classOf.assign((static_cast<std::size_t>(m_classBlocks) + 1) * blockSize, 0);
    std::uint32_t nextClass = units.size() == unitCount ? 0 : 1;
    for (const char16_t unit : units)
        m_classOf[classIndex(unit)] = static_cast<std::uint16_t>(nextClass++);
    m_classCount = static_cast<std::int32_t>(nextClass);

    // The trie, in insertion order.
    std::unordered_map<std::uint64_t, std::int32_t> childOf;
    std::vector<TrieEdge> trieEdges;
    std::vector<std::pair<std::int32_t, std::uint32_t>> literalEnds;
    std::int32_t stateCount = 1;
    // Each literal walks the trie from root 0 and adds a state for each new edge, so a repeated
    // literal or a prefix of an earlier one adds none.
    for (const auto& [literal, id] : literals) {
        if (literal.isEmpty())
            continue;
        std::int32_t state = 0;
        for (const QChar unit : literal) {
            const std::uint16_t unitClass = m_classOf[classIndex(unit.unicode())];
            const auto [it, added] = childOf.try_emplace(edgeKey(state, unitClass), stateCount);
            if (added) {
                trieEdges.push_back({state, unitClass, stateCount});
                ++stateCount;
            }
            state = it->second;
        }
        // A literal listed twice with one id leaves a duplicate pair here, dropped after
        // renumbering.
        literalEnds.emplace_back(state, id);
        m_maxId = std::max(m_maxId, id);
    }
    childOf = {};

    // Renumber breadth first: a state's fail state and its parent then come before it.
    const auto stateTotal = static_cast<std::size_t>(stateCount);
    // Counting-sort offsets: once edges are sorted by parent, old state p's edges lie in
    // [firstChild[p], firstChild[p+1]).
    std::vector<std::int32_t> firstChild(stateTotal + 1, 0);
    for (const TrieEdge& edge : trieEdges)
        ++firstChild[static_cast<std::size_t>(edge.parent) + 1];
    for (std::size_t state = 0; state < stateTotal; ++state)
        firstChild[state + 1] += firstChild[state];
    // Sorting by class within a parent is what childOfState's binary search needs.
    std::sort(trieEdges.begin(), trieEdges.end(), [](const TrieEdge& a, const TrieEdge& b) {
        return a.parent != b.parent ? a.parent < b.parent : a.unitClass < b.unitClass;
    });
    std::vector<std::int32_t> order;
    order.reserve(stateTotal);
    order.push_back(0);
    // order is read while it grows, as a breadth-first queue of old state numbers.
    for (std::size_t next = 0; next < order.size(); ++next) {
        const auto old = static_cast<std::size_t>(order[next]);
        for (std::int32_t e = firstChild[old]; e < firstChild[old + 1]; ++e)
            order.push_back(trieEdges[static_cast<std::size_t>(e)].child);
    }
    std::vector<std::int32_t> newIndex(stateTotal);
    for (std::size_t state = 0; state < stateTotal; ++state)
        newIndex[static_cast<std::size_t>(order[state])] = static_cast<std::int32_t>(state);

    // Children per state in the new numbering, still sorted by class.
    std::vector<std::int32_t> childBegin(stateTotal + 1, 0);
    std::vector<std::uint16_t> childClass;
    std::vector<std::int32_t> childState;
    childClass.reserve(trieEdges.size());
    childState.reserve(trieEdges.size());
    for (std::size_t state = 0; state < stateTotal; ++state) {
        const auto old = static_cast<std::size_t>(order[state]);
        for (std::int32_t e = firstChild[old]; e < firstChild[old + 1]; ++e) {
            const TrieEdge& edge = trieEdges[static_cast<std::size_t>(e)];
            childClass.push_back(edge.unitClass);
            childState.push_back(newIndex[static_cast<std::size_t>(edge.child)]);
        }
        childBegin[state + 1] = static_cast<std::int32_t>(childClass.size());
    }
    trieEdges = {};
    // The child of a new-numbered state for a class, or -1 when there is none.
    const auto childOfState = [&](std::int32_t state, std::uint16_t unitClass) {
        const auto begin = childClass.begin() + childBegin[static_cast<std::size_t>(state)];
        const auto end = childClass.begin() + childBegin[static_cast<std::size_t>(state) + 1];
        const auto it = std::lower_bound(begin, end, unitClass);
        return it != end && *it == unitClass
                   ? childState[static_cast<std::size_t>(it - childClass.begin())]
                   : -1;
    };

    m_fail.assign(stateTotal, 0);
    // Each state's children get their fail links while the state is visited, so m_fail[state] is
    // already set; the root's children keep 0. For literals "ab" and "bc", the state for "ab"
    // falls back to the state for "b".
    for (std::size_t state = 1; state < stateTotal; ++state) {
        for (std::int32_t e = childBegin[state]; e < childBegin[state + 1]; ++e) {
            const std::uint16_t unitClass = childClass[static_cast<std::size_t>(e)];
            std::int32_t fallback = m_fail[state];
            std::int32_t target = childOfState(fallback, unitClass);
            while (target < 0 && fallback != 0) {
                fallback = m_fail[static_cast<std::size_t>(fallback)];
                target = childOfState(fallback, unitClass);
            }
            m_fail[static_cast<std::size_t>(childState[static_cast<std::size_t>(e)])] =
                std::max(target, 0);
        }
    }

    // The ids each state ends, then the suffix links that chain the states ending any.
    for (auto& end : literalEnds)
        end.first = newIndex[static_cast<std::size_t>(end.first)];
    // Sorting groups each state's ids; unique drops repeated (state, id) pairs.
    std::sort(literalEnds.begin(), literalEnds.end());
    literalEnds.erase(std::unique(literalEnds.begin(), literalEnds.end()), literalEnds.end());
    m_idBegin.assign(stateTotal + 1, 0);
    m_ids.reserve(literalEnds.size());
    for (const auto& [state, id] : literalEnds) {
        ++m_idBegin[static_cast<std::size_t>(state) + 1];
        m_ids.push_back(id);
    }
    for (std::size_t state = 0; state < stateTotal; ++state)
        m_idBegin[state + 1] += m_idBegin[state];
    const auto endsLiteral = [this](std::size_t state) {
        return m_idBegin[state + 1] > m_idBegin[state];
    };
    // The fail state is numbered earlier, so its link is known. The root keeps -1, which ends
    // report's walk.
    m_outputLink.assign(stateTotal, -1);
    for (std::size_t state = 1; state < stateTotal; ++state) {
        const auto fail = static_cast<std::size_t>(m_fail[state]);
        m_outputLink[state] =
            endsLiteral(fail) ? static_cast<std::int32_t>(fail) : m_outputLink[fail];
    }
    const auto encoded = [&](std::int32_t state) {
        const auto index = static_cast<std::size_t>(state);
        return codeOf(state, endsLiteral(index) || m_outputLink[index] >= 0);
    };

    // Full rows for the shallow states. The root always gets one, which ends every fall back.
    const auto classTotal = static_cast<std::size_t>(m_classCount);
    // At least the root is dense, and the limit is capped so codes fit in int32. E.g. the default
    // 2^20 entries with 40 classes gives 26214 dense states, or every state if there are fewer.
    const std::size_t denseStates = std::min(
        stateTotal, std::max<std::size_t>(1, std::min(denseLimit, maxDenseLimit) / classTotal));
    m_denseStates = static_cast<std::int32_t>(denseStates);
    m_dense.assign(denseStates * classTotal, codeOf(0, false));
    for (std::size_t state = 0; state < denseStates; ++state) {
        const auto row = m_dense.begin() + static_cast<std::ptrdiff_t>(state * classTotal);
        // The fail state is shallower and numbered earlier, so its row is already complete;
        // copying it fills every fallback, then the state's own children overwrite their columns.
        if (state != 0) {
            const auto failRow =
                m_dense.begin() +
                static_cast<std::ptrdiff_t>(static_cast<std::size_t>(m_fail[state]) * classTotal);
            std::copy(failRow, failRow + static_cast<std::ptrdiff_t>(classTotal), row);
        }
        for (std::int32_t e = childBegin[state]; e < childBegin[state + 1]; ++e) {
            const auto index = static_cast<std::size_t>(e);
            row[childClass[index]] = encoded(childState[index]);
        }
    }

    // Sorted edge lists for the rest.
    m_edgeBegin.reserve(stateTotal - denseStates + 1);
    m_edgeBegin.push_back(0);
    for (std::size_t state = denseStates; state < stateTotal; ++state) {
        for (std::int32_t e = childBegin[state]; e < childBegin[state + 1]; ++e) {
            const auto index = static_cast<std::size_t>(e);
            m_edgeClass.push_back(childClass[index]);
            m_edgeTarget.push_back(encoded(childState[index]));
        }
        m_edgeBegin.push_back(static_cast<std::int32_t>(m_edgeClass.size()));
    }
}

// With 3 classes, dense state 2 reporting gives 2*3*2+1 = 13, whose half is row offset 6; deep
// state 5 not reporting gives ~10 = -11, so the sign tells the kinds apart.
std::int32_t LiteralPrefilter::codeOf(std::int32_t state, bool reports) const
{
    const std::int32_t flag = reports ? 1 : 0;
    if (state < m_denseStates)
        return state * m_classCount * 2 + flag;
    return ~(state * 2 + flag);
}

std::int32_t LiteralPrefilter::stateOf(std::int32_t code) const
{
    // Undoes codeOf: 13 gives 6/3 = 2, and -11 gives 10>>1 = 5.
    return code >= 0 ? (code >> 1) / m_classCount : ~code >> 1;
}

std::int32_t LiteralPrefilter::sparseStep(std::int32_t code, std::uint16_t unitClass) const
{
    // Tries the state's own edges, then each fail state's, until the fail state is dense; its row
    // already covers the rest of the fallback, and the dense root ends the loop at the latest.
    std::int32_t state = ~code >> 1;
    for (;;) {
        const auto deep = static_cast<std::size_t>(state - m_denseStates);
        const auto begin = static_cast<std::size_t>(m_edgeBegin[deep]);
        const auto end = static_cast<std::size_t>(m_edgeBegin[deep + 1]);
        for (std::size_t e = begin; e < end; ++e) {
            if (m_edgeClass[e] == unitClass)
                return m_edgeTarget[e];
        }
        state = m_fail[static_cast<std::size_t>(state)];
        if (state < m_denseStates)
            return m_dense[static_cast<std::size_t>(state) *
                               static_cast<std::size_t>(m_classCount) +
                           unitClass];
    }
}

void LiteralPrefilter::report(std::int32_t state, std::vector<std::uint32_t>& ids) const
{
    // Appends the ids this state ends, then those of each shorter suffix state, until -1; repeats
    // across positions are removed later.
    for (; state >= 0; state = m_outputLink[static_cast<std::size_t>(state)]) {
        const auto index = static_cast<std::size_t>(state);
        ids.insert(ids.end(), m_ids.begin() + m_idBegin[index],
                   m_ids.begin() + m_idBegin[index + 1]);
    }
}

void LiteralPrefilter::findIds(QStringView foldedText, std::vector<std::uint32_t>& ids) const
{
    ids.clear();
    if (m_classCount == 0)
        return;

    const std::uint16_t* blockOf = m_classBlockOf.data();
    const std::uint16_t* classOf = m_classOf.data();
    const std::int32_t* dense = m_dense.data();
    std::int32_t code = codeOf(0, false);
    for (const QChar unit : foldedText) {
        const char16_t u = unit.unicode();
        const std::uint16_t unitClass =
            classOf[static_cast<std::size_t>(blockOf[u >> 8]) * blockSize + (u & 0xff)];
        // A non-negative code is twice the row offset, so its half plus the class indexes the
        // dense table directly.
        code = code >= 0 ? dense[(code >> 1) + unitClass] : sparseStep(code, unitClass);
        if (reportsAt(code))
            report(stateOf(code), ids);
    }
    if (ids.size() > 1)
        sortUnique(ids);
}

void LiteralPrefilter::sortUnique(std::vector<std::uint32_t>& ids) const
{
    // A line that meets hundreds of literals repeats many of them; a bit per id sorts those
    // faster than a sort.
    if (ids.size() < bitmapSortThreshold || m_maxId >= bitmapSortIdLimit) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return;
    }
    // Per thread, so concurrent calls on one prefilter never share it; it is all zero between
    // calls because the read below clears every word it visits.
    thread_local std::vector<std::uint64_t> seen;
    if (seen.size() <= m_maxId / 64)
        seen.resize(m_maxId / 64 + 1, 0);
    // first and last bound the words that got a bit. E.g. ids 70, 5, 70 set bit 6 of word 1 and
    // bit 5 of word 0, and come out as 5, 70.
    std::size_t first = seen.size();
    std::size_t last = 0;
    for (const std::uint32_t id : ids) {
        const std::size_t word = id / 64;
        seen[word] |= std::uint64_t{1} << (id % 64);
        first = std::min(first, word);
        last = std::max(last, word);
    }
    ids.clear();
    for (std::size_t word = first; word <= last; ++word) {
        // countr_zero finds the lowest set bit and bits &= bits - 1 clears it, so ids come out
        // ascending.
        for (std::uint64_t bits = std::exchange(seen[word], 0); bits != 0; bits &= bits - 1)
            ids.push_back(static_cast<std::uint32_t>(word * 64 + std::countr_zero(bits)));
    }
}

bool LiteralPrefilter::isAscii(QStringView text)
{
    return highestCodeUnit(text, 0x80) < 0x80;
}

QString LiteralPrefilter::foldAsciiCase(QStringView text)
{
    const qsizetype size = text.size();
    const char16_t* source = text.utf16();
    QString folded(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = source[i];
        out[i] = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
    }
    return folded;
}

QString LiteralPrefilter::foldCase(QStringView text)
{
    const qsizetype size = text.size();
    const char16_t* source = text.utf16();
    // Server text is mostly ASCII, where folding is lowering A-Z.
    if (isAscii(text))
        return foldAsciiCase(text);

    QString folded;
    qsizetype pos = 0;
    while (pos < size) {
        // A chunk that would end on a high surrogate with text after it is shortened by one, so a
        // surrogate pair is never split between calls.
        qsizetype chunk = std::min(size - pos, foldChunk);
        if (pos + chunk < size && QChar::isHighSurrogate(source[pos + chunk - 1]))
            --chunk;
        const qsizetype start = folded.size();
        // Starts with three output units per input unit. On overflow, u_strFoldCase returns the
        // length it needs, and the loop retries with exactly that room.
        qsizetype room = chunk * maxFoldGrowth;
        for (;;) {
            folded.resize(start + room);
            UErrorCode status = U_ZERO_ERROR;
            const int32_t length = u_strFoldCase(
                reinterpret_cast<UChar*>(folded.data() + start), static_cast<int32_t>(room),
                source + pos, static_cast<int32_t>(chunk), U_FOLD_CASE_DEFAULT, &status);
            if (status != U_BUFFER_OVERFLOW_ERROR) {
                folded.resize(start + length);
                break;
            }
            room = length;
        }
        pos += chunk;
    }
    return folded;
}
