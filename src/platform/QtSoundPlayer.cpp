/*
 * Plays each requested sound file once with Qt Multimedia, choosing the backend from the path. An
 * existing file ending in "wav", in any case, goes to a QSoundEffect, any other existing file goes
 * to a QMediaPlayer, and anything else is skipped. Resource paths become "qrc:" URLs first. Every
 * call makes a new child object of this player, and that object deletes itself when its playback
 * stops or fails, so no state is shared between calls.
 */
#include "platform/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>

using namespace Qt::StringLiterals;

QtSoundPlayer::QtSoundPlayer(QObject* parent)
    : QObject(parent)
{}

QtSoundPlayer::~QtSoundPlayer() = default;

QString QtSoundPlayer::clickFile()
{
    return u":/sounds/Click.wav"_s;
}

QtSoundPlayer::Backend QtSoundPlayer::backendFor(const QString& filePath)
{
    const QFileInfo file(filePath);
    // The empty path is refused before the file test; a directory or a missing path is not a file
    // either.
    if (filePath.isEmpty() || !file.isFile())
        return Backend::none;
    // "Click.WAV" gives soundEffect, while "alert.ogg" or a name with no suffix gives mediaPlayer.
    if (file.suffix().compare(u"wav"_s, Qt::CaseInsensitive) == 0)
        return Backend::soundEffect;
    return Backend::mediaPlayer;
}

QUrl QtSoundPlayer::urlOf(const QString& filePath)
{
    // ":/sounds/Click.wav" becomes "qrc:/sounds/Click.wav"; every other path is read as a local
    // file.
    if (filePath.startsWith(u":/"))
        return QUrl(u"qrc"_s + filePath);
    return QUrl::fromLocalFile(filePath);
}

// Without an output device a sound would load, never start, and so never end; it is not made.
void QtSoundPlayer::play(const QString& filePath)
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    switch (backendFor(filePath)) {
    case Backend::soundEffect:
        playSoundEffect(urlOf(filePath));
        break;
    case Backend::mediaPlayer:
        playMedia(urlOf(filePath));
        break;
    case Backend::none:
        break;
    }
}

// QSoundEffect loads in the background and starts once loaded.
void QtSoundPlayer::playSoundEffect(const QUrl& url)
{
    // Parented to this player, so an effect that never reports an end still goes when the player
    // does.
    auto* effect = new QSoundEffect(this);
    connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->setSource(url);
    effect->play();
}

void QtSoundPlayer::playMedia(const QUrl& url)
{
    auto* player = new QMediaPlayer(this);
    // The output is the media player's child and is deleted along with it.
    player->setAudioOutput(new QAudioOutput(player));
    connect(player, &QMediaPlayer::playbackStateChanged, player,
            [player](QMediaPlayer::PlaybackState state) {
                if (state == QMediaPlayer::StoppedState)
                    player->deleteLater();
            });
    connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->deleteLater(); });
    player->setSource(url);
    player->play();
}
