#pragma once

#include <QStringList>

// `quorlan-cli connect WORLD [--prefs FILE] [--html]`: runs a world document's session on the
// console with the universal triggers and macros of the user's preferences, or of FILE, until the
// server closes the connection. With --html it prints the HTML the output window would receive.
class ConnectCommand {
public:
    static int run(const QStringList& arguments);
};
