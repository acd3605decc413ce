/*
 * Builds the display and search strings of one trigger or macro row. The macro key column and its
 * warning both ask MenuShortcuts whether a menu takes the key.
 */
#include "state/EventsCellTexts.h"

#include "state/MenuShortcuts.h"

EventsCellTexts::Row EventsCellTexts::triggerRow(const Trigger& trigger)
{
    return {trigger.name(), triggerType(trigger), audioCue(trigger)};
}

EventsCellTexts::Row EventsCellTexts::macroRow(const Macro& macro)
{
    return {macro.name(), macroKey(macro), macro.value()};
}

QString EventsCellTexts::triggerType(const Trigger& trigger)
{
    return trigger.type() == TrigType::output ? QStringLiteral("Output") : QStringLiteral("Input");
}

QString EventsCellTexts::audioCue(const Trigger& trigger)
{
    switch (trigger.audioType()) {
    case TrigAudioType::silent:
        return QStringLiteral("silent");
    case TrigAudioType::sound:
        // A sound cue that has no sound name shows as an empty cell.
        return trigger.sound().value_or(QString());
    case TrigAudioType::speakEvent:
    case TrigAudioType::sayText:
        return QStringLiteral("spoken");
    }
    // Reached only for a value outside the listed enumerators; the cell stays empty.
    return {};
}

QString EventsCellTexts::macroKey(const Macro& macro)
{
    const QString description = macro.hotKey().description();
    if (!MenuShortcuts::takes(macro.hotKey()))
        return description;
    // A key whose description is D shows as "D (menu)".
    return description + QStringLiteral(" (menu)");
}

std::optional<QString> EventsCellTexts::macroKeyWarning(const Macro& macro)
{
    if (!MenuShortcuts::takes(macro.hotKey()))
        return std::nullopt;
    return QStringLiteral("Hotkey '") + macro.hotKey().description() +
           QStringLiteral("' is used by the menu");
}

QString EventsCellTexts::triggerSearchText(const Trigger& trigger)
{
    // The fields are joined by line breaks, so a filter term typed on one line cannot match across
    // the end of one field and the start of the next; a trigger with no reply adds only the break.
    return trigger.name() + u'\n' + trigger.reply().value_or(QString());
}

QString EventsCellTexts::macroSearchText(const Macro& macro)
{
    return macro.name() + u'\n' + macro.hotKey().description() + u'\n' + macro.value();
}
