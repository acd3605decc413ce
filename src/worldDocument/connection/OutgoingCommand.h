#pragma once

#include "model/WorldFlags.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What one command line becomes on its way to the server, whoever sends it: the typed line, the
// log-on command or a trigger's reply. "##dump" is not sent but asks for a dump of the output;
// any other text goes out with one line feed added and is echoed as the world's flags say.
struct OutgoingCommand {
    static constexpr QStringView dumpRequest = u"##dump";

    bool isDumpRequest = false;
    QByteArray bytes;
    // The full line with `echoCmds`, otherwise a lone line break with `echoCR`, otherwise none.
    std::optional<QString> echo;

    static OutgoingCommand of(const QString& text, WorldFlags flags);
};
