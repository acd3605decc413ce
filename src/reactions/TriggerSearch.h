#pragma once

#include "model/Trigger.h"
#include "reactions/TextRange.h"

#include <QString>
#include <QStringList>

#include <unicode/uversion.h>

#include <memory>
#include <optional>
#include <vector>

class CanonicalText;

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

// How one trigger searches a line, compiled once from its name and options. Immutable: a search
// may be shared by several threads, each search call using a matcher of its own.
class TriggerSearch {
public:
    // What one search of a line found. A search that ran over its time or memory bound found
    // nothing and says so, so the caller can log it.
    struct Outcome {
        std::vector<TextRange> ranges;
        bool exceededBound = false;
    };

    // The bound on one match attempt, in ICU's matcher steps (roughly milliseconds): a
    // backtracking pattern must never hold up the line for long.
    static constexpr int matchTimeLimit = 50;

    // A pattern that does not compile is logged once, here, and never matches.
    TriggerSearch(const QString& name, const Trigger::Fields& fields);

    // The ranges where the pattern matches, non-overlapping and in line order. An empty match
    // moves the next search on by one character, so every search ends. A plain-text search finds
    // canonically equivalent text: its pattern is in NFC, and a line that is not is
    // searched in NFC, the ranges found there being mapped back onto the line.
    Outcome findRanges(const QString& line) const;
    // The same, given the line's NFC form when the line is not in NFC (nullptr when it is), as a
    // caller that runs many searches over one line works it out once (CanonicalText::ofNonNfc).
    Outcome findRanges(const QString& line, const CanonicalText* nfcForm) const;

    bool isValid() const { return m_pattern != nullptr; }
    // Folded texts of which one must occur in any line the search matches; std::nullopt when
    // the search has to be tried on every line.
    const std::optional<QStringList>& requiredLiterals() const { return m_requiredLiterals; }

    // Whether the search is a plain-text one, which works on NFC text.
    bool isPlainText() const { return m_isPlainText; }

private:
    Outcome searchIn(const QString& line) const;

    std::shared_ptr<const icu::RegexPattern> m_pattern;
    bool m_onlyAtLineStart = false;
    bool m_isPlainText = false;
    std::optional<QStringList> m_requiredLiterals;
};
