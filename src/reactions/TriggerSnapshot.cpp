#include "reactions/TriggerSnapshot.h"

#include "reactions/CanonicalText.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

bool contains(const MatchedList& matched, const CompiledTrigger& trigger)
{
    return std::any_of(matched.begin(), matched.end(), [&](const TriggerMatch& match) {
        return match.trigger->objectID() == trigger.objectID();
    });
}

} // namespace

TriggerSnapshot::ActiveTriggers::ActiveTriggers(
    const std::vector<std::shared_ptr<const CompiledTrigger>>& triggers, TrigType direction)
{
    std::vector<std::pair<QString, std::uint32_t>> literals;
    for (const auto& trigger : triggers) {
        if (!trigger->fields().enabled || trigger->fields().type != direction)
            continue;
        const auto position = static_cast<std::uint32_t>(m_triggers.size());
        m_triggers.push_back(trigger);
        const auto& required = trigger->search().requiredLiterals();
        if (!trigger->search().isValid())
            continue; // never matches, so never a candidate
        m_hasPlainText = m_hasPlainText || trigger->search().isPlainText();
        if (!required) {
            m_alwaysTried.push_back(position);
            continue;
        }
        m_hasRegexLiterals = m_hasRegexLiterals || !trigger->search().isPlainText();
        for (const QString& literal : *required)
            literals.emplace_back(literal, position);
    }
    m_prefilter = LiteralPrefilter(literals);
}

std::vector<std::uint32_t>
TriggerSnapshot::ActiveTriggers::candidatesFor(const QString& line,
                                               std::optional<CanonicalText>& nfcForm) const
{
    // A plain-text search looks for its NFC literals in the NFC form of the line, a regular
    // expression for its own in the line as it is. The two differ only for a line that is not in
    // NFC, which is then scanned both ways (a scan that finds more only costs a search).
    // An ASCII line, as nearly every line is, is NFC: one scan tells, and it is folded without
    // asking again.
    const bool isAscii = LiteralPrefilter::isAscii(line);
    nfcForm.reset();
    if (m_hasPlainText && !isAscii)
        nfcForm = CanonicalText::ofNonNfc(line);
    std::vector<std::uint32_t> found;
    if (!nfcForm || m_hasRegexLiterals)
        m_prefilter.findIds(isAscii ? LiteralPrefilter::foldAsciiCase(line)
                                    : LiteralPrefilter::foldCase(line),
                            found);
    if (nfcForm) {
        std::vector<std::uint32_t> inNfc;
        m_prefilter.findIds(LiteralPrefilter::foldCase(nfcForm->text()), inNfc);
        if (found.empty()) {
            found = std::move(inNfc);
        } else {
            std::vector<std::uint32_t> both;
            both.reserve(found.size() + inNfc.size());
            std::set_union(found.begin(), found.end(), inNfc.begin(), inNfc.end(),
                           std::back_inserter(both));
            found = std::move(both);
        }
    }
    if (m_alwaysTried.empty())
        return found;
    std::vector<std::uint32_t> candidates;
    candidates.reserve(found.size() + m_alwaysTried.size());
    std::set_union(found.begin(), found.end(), m_alwaysTried.begin(), m_alwaysTried.end(),
                   std::back_inserter(candidates));
    return candidates;
}

TriggerSnapshot::TriggerSnapshot(std::vector<std::shared_ptr<const CompiledTrigger>> triggers)
    : m_triggers(std::move(triggers))
    , m_output(m_triggers, TrigType::output)
    , m_input(m_triggers, TrigType::input)
{}

std::shared_ptr<const TriggerSnapshot>
TriggerSnapshot::compile(const std::vector<std::shared_ptr<Trigger>>& triggers)
{
    std::vector<std::shared_ptr<const CompiledTrigger>> compiled;
    compiled.reserve(triggers.size());
    for (const auto& trigger : triggers)
        compiled.push_back(std::make_shared<const CompiledTrigger>(*trigger));
    return std::make_shared<const TriggerSnapshot>(std::move(compiled));
}

void TriggerSnapshot::apply(QString& line, TrigType direction, MatchedList& matched,
                            const StopCheck* stop) const
{
    const ActiveTriggers& active = direction == TrigType::output ? m_output : m_input;
    if (active.isEmpty())
        return;

    // Found once for the line and kept current by the passes, which find them again only when a
    // match rewrites the line.
    LineState state;
    state.candidates = active.candidatesFor(line, state.nfcForm);
    runPass(active, line, state, matched, stop,
            [](const CompiledTrigger& trigger, const MatchedList&) {
                return trigger.fields().appearance == TrigAppearance::gag;
            });
    if (!line.isEmpty())
        runPass(active, line, state, matched, stop,
                [](const CompiledTrigger& trigger, const MatchedList& matchedSoFar) {
                    return trigger.fields().useSubstitution && !contains(matchedSoFar, trigger);
                });
    if (!line.isEmpty())
        runPass(active, line, state, matched, stop,
                [](const CompiledTrigger& trigger, const MatchedList& matchedSoFar) {
                    return !contains(matchedSoFar, trigger);
                });
}

// Tries, in list order, the candidates that `triesTrigger` admits. A trigger that is not a
// candidate cannot match, so skipping it changes nothing; when a match rewrites the line, the
// candidates are found again for the new text, from the next trigger on.
template <typename TriesTrigger>
void TriggerSnapshot::runPass(const ActiveTriggers& active, QString& line, LineState& state,
                              MatchedList& matched, const StopCheck* stop,
                              TriesTrigger triesTrigger) const
{
    std::vector<std::uint32_t>& candidates = state.candidates;
    for (std::size_t next = 0; next < candidates.size();) {
        const std::uint32_t position = candidates[next++];
        const CompiledTrigger& trigger = active.at(position);
        if (!triesTrigger(trigger, matched))
            continue;
        if (stop && (*stop)())
            return;
        const QString before = line;
        QString matchedText;
        if (!trigger.match(line, matchedText, state.nfcForm ? &*state.nfcForm : nullptr))
            continue;
        matched.push_back({active.shared(position), std::move(matchedText)});
        if (line == before)
            continue;
        candidates = active.candidatesFor(line, state.nfcForm);
        next = static_cast<std::size_t>(
            std::upper_bound(candidates.begin(), candidates.end(), position) - candidates.begin());
    }
}
