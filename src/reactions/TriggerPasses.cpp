/*
 * Runs a server line or typed command through the universal snapshot and then the world's,
 * collecting both passes' matches in one list and turning them into effects. The constructors and
 * setters route every snapshot through orEmpty, so neither member is ever null.
 */
#include "reactions/TriggerPasses.h"

#include <utility>

namespace {

std::shared_ptr<const TriggerSnapshot> orEmpty(std::shared_ptr<const TriggerSnapshot> snapshot)
{
    // A null snapshot becomes an empty one, so applyBothPasses calls apply without checking.
    return snapshot ? std::move(snapshot) : std::make_shared<const TriggerSnapshot>();
}

} // namespace

TriggerPasses::TriggerPasses()
    : TriggerPasses(nullptr, nullptr)
{}

TriggerPasses::TriggerPasses(std::shared_ptr<const TriggerSnapshot> universal,
                             std::shared_ptr<const TriggerSnapshot> world)
    : m_universal(orEmpty(std::move(universal)))
    , m_world(orEmpty(std::move(world)))
{}

void TriggerPasses::setUniversal(std::shared_ptr<const TriggerSnapshot> universal)
{
    m_universal = orEmpty(std::move(universal));
}

void TriggerPasses::setWorld(std::shared_ptr<const TriggerSnapshot> world)
{
    m_world = orEmpty(std::move(world));
}

TriggerPasses::ServerLine TriggerPasses::processServerLine(QString line) const
{
    MatchedList matched;
    // The stop check is passed only when one has been set; commands never get one.
    QString text =
        applyBothPasses(std::move(line), TrigType::output, matched, m_stop ? &m_stop : nullptr);
    return {std::move(text), effectsOf(matched)};
}

TriggerPasses::TypedCommand TriggerPasses::processCommand(const QString& command) const
{
    MatchedList matched;
    applyBothPasses(command, TrigType::input, matched, nullptr);
    // The command goes out as typed only if neither pass matched anything.
    return {matched.empty(), effectsOf(matched)};
}

std::vector<TriggerEffect> TriggerPasses::effectsOf(const MatchedList& matched)
{
    std::vector<TriggerEffect> effects;
    for (const TriggerMatch& match : matched) {
        const Trigger::Fields& fields = match.trigger->fields();
        // An empty reply text yields no SendReply.
        if (fields.reply && !fields.reply->isEmpty())
            effects.emplace_back(SendReply{*fields.reply});
        if (fields.audioType != TrigAudioType::silent)
            effects.emplace_back(AudioCue{fields.audioType, match.trigger->name(),
                                          match.matchedText, fields.sound, fields.say,
                                          fields.voice});
    }
    return effects;
}

QString TriggerPasses::applyBothPasses(QString text, TrigType direction, MatchedList& matched,
                                       const TriggerSnapshot::StopCheck* stop) const
{
    m_universal->apply(text, direction, matched, stop);
    // A line the universal pass gagged to empty skips the world pass, so world triggers add no
    // matches or effects.
    if (!text.isEmpty())
        m_world->apply(text, direction, matched, stop);
    return text;
}
