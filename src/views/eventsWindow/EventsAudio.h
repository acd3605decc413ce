#pragma once

#include <QStringList>

#include <functional>

class AudioCuePlayer;

// What the events editor needs of the speech service: the sound names (taken once, when a pane
// is made), the voice names (asked again whenever a pane shows a trigger, since voices come and
// go with the system's speech packages) and something that plays a trigger's cue to try it out.
struct EventsAudio {
    QStringList soundNames;
    std::function<QStringList()> voices;
    AudioCuePlayer* player = nullptr;
};
