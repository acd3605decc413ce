#pragma once

#include "worldDocument/connection/ConnectionStatus.h"

struct AudioCue;

#include <QString>

// The owner of a session: the world document, which shows its state and text in the session
// window, or the headless client. Every call comes on the main thread.
class SessionHandler {
public:
    virtual ~SessionHandler() = default;

    virtual void statusChanged(ConnectionStatus status) = 0;
    // `isError` marks the session's own error messages; the output shows both kinds alike.
    virtual void printText(const QString& text, bool isError) = 0;
    // The LF of a CR LF whose CR ended a text printed before (the wait for the rest of that line
    // ran out in between): the output has closed that line already, so only the log and the
    // plain text take it. An owner without a document may print it like any text.
    virtual void printLineEndRest(const QString& text) { printText(text, false); }
    // The user asked for a dump of the output document ("##dump").
    virtual void dumpOutput() = 0;
    // A matched trigger asks for a sound or for its text to be spoken.
    virtual void playAudioCue(const AudioCue& cue) = 0;

protected:
    SessionHandler() = default;
    SessionHandler(const SessionHandler&) = default;
    SessionHandler& operator=(const SessionHandler&) = default;
};
