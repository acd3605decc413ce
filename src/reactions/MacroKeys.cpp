/*
 * Finds the macro a key press fires, comparing both sides in the form KeyPressMapping::pressOf
 * gives, and adds a line end to sent text.
 */
#include "reactions/MacroKeys.h"

#include "model/LineEnds.h"
#include "reactions/KeyPressMapping.h"

namespace {

bool sameModifiers(quint64 a, quint64 b)
{
    // XOR keeps the bits that differ; only those inside the device-independent mask count.
    return ((a ^ b) & HotKey::deviceIndependentModifierMask) == 0;
}

} // namespace

std::shared_ptr<Macro> MacroKeys::firingMacro(const HotKey& pressed,
                                              const std::vector<std::shared_ptr<Macro>>& macros)
{
    // A press that names no key fires nothing.
    const std::optional<HotKey> press = KeyPressMapping::pressOf(pressed);
    if (!press)
        return nullptr;
    for (const auto& macro : macros) {
        if (!macro->enabled())
            continue;
        const std::optional<HotKey> key = KeyPressMapping::pressOf(macro->hotKey());
        if (key && key->keyCode() == press->keyCode() &&
            sameModifiers(key->modifierFlags(), press->modifierFlags()))
            return macro;
    }
    return nullptr;
}

QString MacroKeys::sentText(const QString& value)
{
    return LineEnds::endsWithOne(value) ? value : value + u'\n';
}
