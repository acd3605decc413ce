#pragma once

class AppContext;
class AudioCuePlayer;

// What a session uses of the application. Either may be absent (a headless tool): then there are
// no universal triggers or macros, nothing is muted and no audio cue is played.
struct SessionServices {
    AppContext* context = nullptr;
    AudioCuePlayer* audio = nullptr;
};
