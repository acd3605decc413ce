#pragma once

#include "model/TrigAudioType.h"

#include <QString>

#include <optional>

// What a matched trigger asks the speech manager for: the trigger's audio fields and the text
// its match collected, carried as a value from the thread that matched to the one that speaks.
struct AudioCue {
    TrigAudioType audioType = TrigAudioType::silent;
    QString name;
    QString matchedText;
    std::optional<QString> sound;
    std::optional<QString> say;
    std::optional<QString> voice;

    friend bool operator==(const AudioCue&, const AudioCue&) = default;
};
