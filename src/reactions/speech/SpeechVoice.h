#pragma once

#include <QString>

// An installed voice as the speech engine lists it. `language` is a BCP 47 tag ("en-GB").
struct SpeechVoice {
    QString identifier;
    QString language;

    friend bool operator==(const SpeechVoice&, const SpeechVoice&) = default;
};
