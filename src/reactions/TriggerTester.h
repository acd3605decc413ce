#pragma once

#include "model/TrigType.h"
#include "model/Trigger.h"
#include "reactions/AudioCue.h"

#include <QString>

#include <optional>

// Tries a line on one trigger while the player edits it: the line goes through the same passes a
// session runs over server text (an output trigger) or a typed command (an input trigger), with
// this trigger alone, and the outcome comes back as values. Nothing is sent and nothing plays.
class TriggerTester {
public:
    struct Result {
        TrigType direction = TrigType::output;
        bool matched = false;
        // The trigger is off, so a session would skip it; the line was tried as if it were on.
        bool disabled = false;
        // Server text: the line as it would be shown (empty when all of it was gagged), with the
        // style's sequences. A typed command: the line as sent, or none when the trigger took it.
        std::optional<QString> line;
        std::optional<QString> reply;
        std::optional<AudioCue> audioCue;
    };

    static Result test(const Trigger& trigger, const QString& line);

    // The outcome in words, one statement a line, for the tester's result area.
    static QString describe(const Result& result, const Trigger& trigger);
};
