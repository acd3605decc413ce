#include "reactions/TriggerSnapshot.h"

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
        if (!required) {
            m_alwaysTried.push_back(position);
            continue;
        }
        for (const QString& literal : *required)
            literals.emplace_back(literal, position);
    }
    m_prefilter = LiteralPrefilter(literals);
}

std::vector<std::uint32_t> TriggerSnapshot::ActiveTriggers::candidatesFor(const QString& line) const
{
    std::vector<std::uint32_t> found;
    m_prefilter.findIds(LiteralPrefilter::foldCase(line), found);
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
    std::vector<std::uint32_t> candidates = active.candidatesFor(line);
    runPass(active, line, candidates, matched, stop,
            [](const CompiledTrigger& trigger, const MatchedList&) {
                return trigger.fields().appearance == TrigAppearance::gag;
            });
    if (!line.isEmpty())
        runPass(active, line, candidates, matched, stop,
                [](const CompiledTrigger& trigger, const MatchedList& matchedSoFar) {
                    return trigger.fields().useSubstitution && !contains(matchedSoFar, trigger);
                });
    if (!line.isEmpty())
        runPass(active, line, candidates, matched, stop,
                [](const CompiledTrigger& trigger, const MatchedList& matchedSoFar) {
                    return !contains(matchedSoFar, trigger);
                });
}

// Tries, in list order, the candidates that `triesTrigger` admits. A trigger that is not a
// candidate cannot match, so skipping it changes nothing; when a match rewrites the line, the
// candidates are found again for the new text, from the next trigger on.
template <typename TriesTrigger>
void TriggerSnapshot::runPass(const ActiveTriggers& active, QString& line,
                              std::vector<std::uint32_t>& candidates, MatchedList& matched,
                              const StopCheck* stop, TriesTrigger triesTrigger) const
{
    for (std::size_t next = 0; next < candidates.size();) {
        const std::uint32_t position = candidates[next++];
        const CompiledTrigger& trigger = active.at(position);
        if (!triesTrigger(trigger, matched))
            continue;
        if (stop && (*stop)())
            return;
        const QString before = line;
        QString matchedText;
        if (!trigger.match(line, matchedText))
            continue;
        matched.push_back({active.shared(position), std::move(matchedText)});
        if (line == before)
            continue;
        candidates = active.candidatesFor(line);
        next = static_cast<std::size_t>(
            std::upper_bound(candidates.begin(), candidates.end(), position) - candidates.begin());
    }
}
