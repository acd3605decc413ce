#pragma once

#include <QString>

// Whatever speaks text aloud for continuous speech; the core only hands text over.
class TextSpeaker {
public:
    virtual ~TextSpeaker() = default;

    // `voice` names the voice as the speech manager lists them; an empty name takes the first
    // voice on offer.
    virtual void speak(const QString& text, const QString& voice) = 0;
};
