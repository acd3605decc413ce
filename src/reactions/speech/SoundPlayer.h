#pragma once

#include <QString>

// Plays a sound file once; returns at once. Called on the main thread.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    virtual void play(const QString& filePath) = 0;

protected:
    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = default;
    SoundPlayer& operator=(const SoundPlayer&) = default;
};
