#pragma once

#include <QString>

// Whatever speaks text aloud for continuous speech; the core only hands text over.
class TextSpeaker {
public:
    virtual ~TextSpeaker() = default;

    // `voice` is the identifier of the chosen voice; empty means the system's default voice.
    virtual void speak(const QString& text, const QString& voice) = 0;
};
