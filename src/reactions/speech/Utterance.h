#pragma once

#include <QString>

// One text for the speech engine, with the voice and the rate to say it in.
struct Utterance {
    QString text;
    QString voiceIdentifier;
    double rate = 0.0;

    friend bool operator==(const Utterance&, const Utterance&) = default;
};
