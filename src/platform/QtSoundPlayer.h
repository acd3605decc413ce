#pragma once

#include "reactions/speech/SoundPlayer.h"

#include <QObject>
#include <QString>
#include <QUrl>

// Plays sound files with Qt Multimedia. WAV files go through QSoundEffect, which keeps latency
// low for short cues; other formats need a media player's decoders. Each sound plays on its own
// object, so cues may overlap, and that object goes when the sound ends.
class QtSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT

public:
    enum class Backend { none, soundEffect, mediaPlayer };

    explicit QtSoundPlayer(QObject* parent = nullptr);
    ~QtSoundPlayer() override;

    // The bundled "Click", a resource of this library.
    static QString clickFile();
    // How a file is played; `none` for a path that is not an existing file.
    static Backend backendFor(const QString& filePath);
    // Resource paths (":/...") become "qrc:" URLs, which both backends read.
    static QUrl urlOf(const QString& filePath);

    void play(const QString& filePath) override;

private:
    void playSoundEffect(const QUrl& url);
    void playMedia(const QUrl& url);
};
