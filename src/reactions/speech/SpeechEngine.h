#pragma once

#include "reactions/speech/SpeechRateRange.h"
#include "reactions/speech/SpeechVoice.h"
#include "reactions/speech/Utterance.h"

#include <QList>

#include <functional>

// The platform's speech synthesizer, one utterance at a time; the speaker queues the rest.
// Called on the main thread, and reports there.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    // The installed voices, in the engine's order.
    virtual QList<SpeechVoice> voices() const = 0;
    virtual SpeechRateRange rateRange() const = 0;
    // Starts speaking and returns at once. Given only once the previous utterance has finished.
    virtual void say(const Utterance& utterance) = 0;
    // Ends the speech at the next word boundary. The stopped utterance is not reported finished.
    virtual void stop() = 0;
    // Called, later than `say` returned, when an utterance has ended; also when the engine
    // could not speak it, as the speaker waits for it before saying the next one.
    virtual void setFinishedHandler(std::function<void()> handler) = 0;

protected:
    SpeechEngine() = default;
    SpeechEngine(const SpeechEngine&) = default;
    SpeechEngine& operator=(const SpeechEngine&) = default;
};
