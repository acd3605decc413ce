/*
 * Runs trigger records against a line by compiling them into a snapshot, then copies what the
 * snapshot found back onto the records. Matches already in the caller's list are handed to the
 * snapshot first, and only the matches it adds after them are reported.
 */
#include "reactions/ApplyTriggers.h"

#include "reactions/CompiledTrigger.h"
#include "reactions/TriggerSnapshot.h"

#include <algorithm>
#include <unordered_map>

bool matchTrigger(Trigger& trigger, QString& line)
{
    QString matchedText;
    const bool matched = CompiledTrigger(trigger).match(line, matchedText);
    trigger.setMatchedText(matchedText);
    return matched;
}

QString applyTriggers(QString& line, const std::vector<std::shared_ptr<Trigger>>& triggers,
                      TrigType direction, std::vector<std::shared_ptr<Trigger>>& matched)
{
    const auto snapshot = TriggerSnapshot::compile(triggers);

    std::unordered_map<QuorlanObjectID, std::shared_ptr<Trigger>> records;
    for (const auto& trigger : triggers)
        records.emplace(trigger->objectID(), trigger);

    // Only the identities of the earlier matches matter to the passes.
    MatchedList matches;
    for (const auto& compiled : snapshot->triggers()) {
        const bool hasMatched = std::any_of(matched.begin(), matched.end(), [&](const auto& t) {
            return t->objectID() == compiled->objectID();
        });
        if (hasMatched)
            matches.push_back({compiled, QString()});
    }
    // Entries from this index on are the ones apply adds for this line.
    const std::size_t earlierMatches = matches.size();

    snapshot->apply(line, direction, matches);

    // Clearing has to come before the new matches are written, or it would wipe their text.
    for (const auto& trigger : triggers)
        if (trigger->enabled() && trigger->type() == direction)
            trigger->setMatchedText(QString());
    for (std::size_t index = earlierMatches; index < matches.size(); ++index) {
        // The caller's shared record is looked up by identity, because the matches hold compiled
        // copies.
        const auto& record = records.at(matches[index].trigger->objectID());
        record->setMatchedText(matches[index].matchedText);
        matched.push_back(record);
    }
    return line;
}
