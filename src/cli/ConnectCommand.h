#pragma once

#include <QStringList>

// `quorlan-cli connect WORLD [--prefs FILE]`: runs a world document's session on the console with
// the universal triggers and macros of the user's preferences, or of FILE, until the server
// closes the connection.
class ConnectCommand {
public:
    static int run(const QStringList& arguments);
};
