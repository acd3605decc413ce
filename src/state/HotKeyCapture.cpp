/*
 * Decides whether a captured key may become the edited macro's hot key. It checks, in order, for
 * keys to ignore silently, reserved key descriptions, menu shortcuts, and keys used by other
 * macros of the list. Only a key that passes all four checks yields the key-change action.
 */
#include "state/HotKeyCapture.h"

#include "state/MenuShortcuts.h"

#include <algorithm>

namespace {

// Shift is left out of this mask, so shift with a letter alone never makes a hot key.
constexpr quint64 commandKeyModifiers = HotKey::control | HotKey::option | HotKey::command;

// A key without a name of its own (a letter, a digit, punctuation) becomes a hot key only with
// control, option or command held, so that plain typing is never taken over.
bool canBeHotKey(const HotKey& key)
{
    if (HotKey::isNamedKey(key.keyCode()))
        return true;
    const QString& chars = key.chars();
    // Exactly one printable ASCII character from '!' to '~' is allowed, so space or a
    // multi-character key is ignored even with command held.
    return (key.modifierFlags() & commandKeyModifiers) != 0 && chars.size() == 1 &&
           chars.front().unicode() >= 0x21 && chars.front().unicode() <= 0x7E;
}

HotKeyCapture::Alert alert(const QString& message)
{
    return {message, QStringLiteral("Please try another hotkey")};
}

} // namespace

HotKeyCapture::Outcome HotKeyCapture::validate(const HotKey& captured,
                                               const std::shared_ptr<Macro>& edited,
                                               const std::vector<std::shared_ptr<Macro>>& macros,
                                               const QStringList& reservedKeys)
{
    // A null macro, or the key the macro already has, is ignored before any alert, so capturing
    // the current key again says nothing.
    if (!edited || edited->hotKey() == captured || !canBeHotKey(captured))
        return Ignore{};
    const QString description = captured.description();
    if (reservedKeys.contains(description))
        return alert(u'\'' + description + QStringLiteral("' is a reserved key."));
    if (MenuShortcuts::takes(captured))
        return alert(QStringLiteral("Hotkey '") + description +
                     QStringLiteral("' is used by the menu"));
    // The edited macro's own key already returned Ignore above, so any match here belongs to
    // another macro of the list.
    const bool inUse = std::any_of(macros.begin(), macros.end(),
                                   [&](const auto& macro) { return macro->hotKey() == captured; });
    if (inUse)
        return alert(QStringLiteral("Hotkey '") + description +
                     QStringLiteral("' is already in use"));
    return Accept{MacroAction::changeKey(edited->objectID(), captured)};
}
