/*
 * Turns one command into the UTF-8 bytes to send and an optional echo; only the exact dump request
 * sends nothing.
 */
#include "worldDocument/connection/OutgoingCommand.h"

OutgoingCommand OutgoingCommand::of(const QString& text, WorldFlags flags)
{
    if (text == dumpRequest)
        return {true, {}, std::nullopt};
    const QString line = text + u'\n';
    std::optional<QString> echo;
    if (flags.contains(WorldFlags::echoCmds))
        echo = line;
    else if (flags.contains(WorldFlags::echoCR))
        echo = QStringLiteral("\n");
    return {false, line.toUtf8(), std::move(echo)};
}
