#pragma once

#include "model/HotKey.h"
#include "model/Macro.h"

#include <QString>

#include <memory>
#include <vector>

// Which macro a key press in a session window fires, and what it sends.
class MacroKeys {
public:
    // The first macro, in list order, that is enabled, has a hot key standing for the pressed key
    // (see KeyPressMapping::pressOf: a hot key that names no key never fires) and agrees with the
    // press on every device-independent modifier bit. Caps lock and the keypad count here, so a
    // key captured without caps lock does not fire while it is on. `pressed` is a key press as
    // KeyPressMapping gives it.
    static std::shared_ptr<Macro> firingMacro(const HotKey& pressed,
                                              const std::vector<std::shared_ptr<Macro>>& macros);

    // A macro's value goes out as a command: with one line feed after it, unless it already ends
    // with a line end. A stored value loses its trailing line ends when it is read back, so
    // without this the server would wait for the rest of the line and glue the next command to it.
    static QString sentText(const QString& value);
};
