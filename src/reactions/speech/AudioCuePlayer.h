#pragma once

#include "reactions/AudioCue.h"

// What plays or speaks a matched trigger's audio cue: the speech manager of the application.
// Called on the main thread.
class AudioCuePlayer {
public:
    virtual ~AudioCuePlayer() = default;

    virtual void playAudioCue(const AudioCue& cue, bool muteSound, bool muteSpeaking) = 0;

protected:
    AudioCuePlayer() = default;
    AudioCuePlayer(const AudioCuePlayer&) = default;
    AudioCuePlayer& operator=(const AudioCuePlayer&) = default;
};
