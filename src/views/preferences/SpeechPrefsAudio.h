#pragma once

#include <QStringList>

#include <functional>

class TextSpeaker;

// What the speech preferences need of the speech service: the voice names, asked again whenever
// the window shows a state (voices come and go with the system's speech packages), and something
// that says the sample sentence.
struct SpeechPrefsAudio {
    std::function<QStringList()> voices;
    TextSpeaker* speaker = nullptr;
};
