#include "reactions/TriggerTester.h"

#include "reactions/TriggerPasses.h"
#include "reactions/TriggerSnapshot.h"
#include "reactions/speech/SpeakerMan.h"

#include <QStringList>

#include <memory>
#include <variant>

namespace {

// A trigger being set up is often still off; it is tried as it would work once switched on.
std::shared_ptr<Trigger> switchedOn(const Trigger& trigger)
{
    auto copy = trigger.copy();
    copy->setEnabled(true);
    return copy;
}

void takeEffects(const std::vector<TriggerEffect>& effects, TriggerTester::Result& result)
{
    for (const TriggerEffect& effect : effects) {
        if (const auto* reply = std::get_if<SendReply>(&effect))
            result.reply = reply->text;
        else if (const auto* cue = std::get_if<AudioCue>(&effect))
            result.audioCue = *cue;
    }
}

// The style's sequences as brackets around the restyled text, and any other escape as a visible
// sign, so the line reads as text.
QString readable(QString line, const Trigger& trigger)
{
    if (const auto& style = trigger.fields().style) {
        if (!style->on().isEmpty())
            line.replace(style->on(), QStringLiteral("«"));
        if (!style->off().isEmpty())
            line.replace(style->off(), QStringLiteral("»"));
    }
    return line.replace(QChar(0x1B), QChar(0x241B));
}

QString audioCueText(const std::optional<AudioCue>& cue)
{
    if (!cue)
        return QStringLiteral("Audio cue: silent");
    if (cue->audioType == TrigAudioType::sound)
        return QStringLiteral("Audio cue: sound %1").arg(cue->sound.value_or(QString()));
    return QStringLiteral("Audio cue: speaks \"%1\"")
        .arg(SpeakerMan::textOf(*cue).value_or(QString()));
}

QString lineText(const TriggerTester::Result& result, const Trigger& trigger)
{
    if (result.direction == TrigType::input)
        return result.line ? QStringLiteral("Sent as typed: %1").arg(*result.line)
                           : QStringLiteral("Not sent: the trigger takes the command");
    if (result.line->isEmpty())
        return QStringLiteral("Line: gagged");
    return QStringLiteral("Line: %1").arg(readable(*result.line, trigger));
}

} // namespace

TriggerTester::Result TriggerTester::test(const Trigger& trigger, const QString& line)
{
    const auto snapshot = TriggerSnapshot::compile({switchedOn(trigger)});
    Result result;
    result.direction = trigger.type();
    result.disabled = !trigger.enabled();
    QString text = line;
    MatchedList matched;
    snapshot->apply(text, result.direction, matched);
    result.matched = !matched.empty();
    takeEffects(TriggerPasses::effectsOf(matched), result);
    // A typed command goes out as typed only when no trigger took it; server text is shown as
    // the passes rebuilt it.
    if (result.direction == TrigType::output)
        result.line = std::move(text);
    else if (!result.matched)
        result.line = line;
    return result;
}

QString TriggerTester::describe(const Result& result, const Trigger& trigger)
{
    QStringList lines;
    lines << (result.matched ? QStringLiteral("Matched") : QStringLiteral("No match"));
    if (result.disabled)
        lines << QStringLiteral("The trigger is off: a session skips it");
    lines << lineText(result, trigger);
    if (result.matched) {
        lines << (result.reply ? QStringLiteral("Reply: %1").arg(*result.reply)
                               : QStringLiteral("Reply: none"));
        lines << audioCueText(result.audioCue);
    }
    return lines.join(u'\n');
}
