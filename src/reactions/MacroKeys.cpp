#include "reactions/MacroKeys.h"

std::shared_ptr<Macro> MacroKeys::firingMacro(quint16 keyCode, quint64 modifierFlags,
                                              const std::vector<std::shared_ptr<Macro>>& macros)
{
    if (keyCode == 0)
        return nullptr;
    for (const auto& macro : macros) {
        const HotKey& hotKey = macro->hotKey();
        if (macro->enabled() && hotKey.keyCode() == keyCode &&
            ((hotKey.modifierFlags() ^ modifierFlags) & HotKey::deviceIndependentModifierMask) == 0)
            return macro;
    }
    return nullptr;
}
