#pragma once

#include "worldDocument/connection/ConnectionStatus.h"

#include <QString>

// Everything a window shows of one open world, as one value: the title with its marks, the line
// saying why the world cannot be saved in place, which commands can act, and the connection.
struct OpenWorldState {
    // Which pane sits below the output: the command input while connected (and before the first
    // connection), the connecting pane from the start of a connection until its first text, the
    // disconnected pane after it ended.
    enum class Pane { input, connecting, disconnected };

    // The document's name up to its first ".", with " [READ ONLY]" when the world is read-only.
    QString title;
    // "Castle.world", "Untitled 2".
    QString displayName;
    // Empty while the document has never been saved.
    QString filePath;
    bool readOnly = false;
    // The modified marker: there is something that only a save keeps.
    bool modified = false;
    QString notice;
    bool canSave = false;
    bool canRevert = false;

    ConnectionStatus status = ConnectionStatus::New;
    Pane pane = Pane::input;
    // "host:port", for the connecting pane.
    QString address;
    // Why the last connection ended ("connection refused by 127.0.0.1:1"); empty when the user
    // ended it.
    QString disconnectReason;
    bool canConnect = false;
    bool canDisconnect = false;

    friend bool operator==(const OpenWorldState&, const OpenWorldState&) = default;
};
