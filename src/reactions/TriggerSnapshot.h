#pragma once

#include "model/TrigType.h"
#include "reactions/CanonicalText.h"
#include "reactions/CompiledTrigger.h"
#include "reactions/LiteralPrefilter.h"
#include "reactions/TriggerMatch.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// An immutable, compiled trigger list: what the session's worker matches lines against while the
// records themselves stay with the editors on the main thread. Each direction keeps its enabled
// triggers in list order, with one prefilter over the literal parts of all their patterns, so a
// line is searched in full only by the triggers that could match it.
class TriggerSnapshot {
public:
    TriggerSnapshot() = default; // no triggers
    explicit TriggerSnapshot(std::vector<std::shared_ptr<const CompiledTrigger>> triggers);

    // Compiles every trigger of a record list.
    static std::shared_ptr<const TriggerSnapshot>
    compile(const std::vector<std::shared_ptr<Trigger>>& triggers);

    const std::vector<std::shared_ptr<const CompiledTrigger>>& triggers() const
    {
        return m_triggers;
    }

    // Asked before each trigger is tried; true gives up the rest of the line, which is then left
    // half done (the session closed, and its work is dropped).
    using StopCheck = std::function<bool()>;

    // The per-line pass: the gag pass, then (while text is left) the substitution pass and the
    // final pass. Rebuilds `line` (empty when all of it was gagged) and appends every trigger
    // that matched to `matched`; triggers already there are not tried again after the gag pass.
    void apply(QString& line, TrigType direction, MatchedList& matched,
               const StopCheck* stop = nullptr) const;

private:
    class ActiveTriggers {
    public:
        ActiveTriggers() = default;
        ActiveTriggers(const std::vector<std::shared_ptr<const CompiledTrigger>>& triggers,
                       TrigType direction);

        bool isEmpty() const { return m_triggers.empty(); }
        const CompiledTrigger& at(std::uint32_t index) const { return *m_triggers[index]; }
        const std::shared_ptr<const CompiledTrigger>& shared(std::uint32_t index) const
        {
            return m_triggers[index];
        }
        // The positions of the triggers that could match the line, ascending. `nfcForm` becomes
        // the line's NFC form when plain-text triggers are among them and the line is not in
        // NFC (none otherwise), for their searches.
        std::vector<std::uint32_t> candidatesFor(const QString& line,
                                                 std::optional<CanonicalText>& nfcForm) const;

    private:
        std::vector<std::shared_ptr<const CompiledTrigger>> m_triggers;
        std::vector<std::uint32_t> m_alwaysTried;
        LiteralPrefilter m_prefilter;
        // Plain-text searches match a line that is not in NFC by its NFC form, regular
        // expressions by the line as it is.
        bool m_hasPlainText = false;
        bool m_hasRegexLiterals = false;
    };

    // What the passes know of the line they are rebuilding, found again whenever a match
    // rewrites it.
    struct LineState {
        std::vector<std::uint32_t> candidates;
        std::optional<CanonicalText> nfcForm;
    };

    template <typename TriesTrigger>
    void runPass(const ActiveTriggers& active, QString& line, LineState& state,
                 MatchedList& matched, const StopCheck* stop, TriesTrigger triesTrigger) const;

    std::vector<std::shared_ptr<const CompiledTrigger>> m_triggers;
    ActiveTriggers m_output;
    ActiveTriggers m_input;
};
