#pragma once

#include "model/Macro.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// Which macro a key press in a session window fires.
class MacroKeys {
public:
    // The first macro, in list order, that is enabled, has a hot key with this key code (a key
    // code of 0 never fires) and agrees with the press on every device-independent modifier bit.
    // Caps lock and the keypad count here, so a key captured without caps lock does not fire
    // while it is on.
    static std::shared_ptr<Macro> firingMacro(quint16 keyCode, quint64 modifierFlags,
                                              const std::vector<std::shared_ptr<Macro>>& macros);
};
