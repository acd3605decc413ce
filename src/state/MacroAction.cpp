/*
 * Carries out one macro edit by visiting its Change alternative with three overload sets. apply
 * writes the value, undoNameOf names the edit for the undo menu, and inverseOf builds the opposite
 * change from the macro as the context shows it. The reducer calls applyTo on each macro of the
 * list, so only the macro with the action's identity changes. inverse depends on the context still
 * showing the values before the edit.
 */
#include "state/MacroAction.h"

#include "state/ReactionsAction.h"
#include "state/UndoableReactionsStateAdapter.h"

namespace {

using A = MacroAction;

void apply(const A::ChangeKey& c, Macro& m)
{
    m.setHotKey(c.hotKey);
}
void apply(const A::ChangeValue& c, Macro& m)
{
    m.setValue(c.value);
}
void apply(const A::Disable&, Macro& m)
{
    m.setEnabled(false);
}
void apply(const A::Enable&, Macro& m)
{
    m.setEnabled(true);
}
void apply(const A::Rename& c, Macro& m)
{
    m.setName(c.name);
}

const char* undoNameOf(const A::ChangeKey&)
{
    return "Change Macro Key";
}
const char* undoNameOf(const A::ChangeValue&)
{
    return "Change Macro Value";
}
const char* undoNameOf(const A::Disable&)
{
    return "Disable Macro";
}
const char* undoNameOf(const A::Enable&)
{
    return "Enable Macro";
}
const char* undoNameOf(const A::Rename&)
{
    return "Rename Macro";
}

// The change that undoes each change, from the macro as it was before; the
// values of a macro the list did not hold are unknown, so those changes cannot
// be undone.
std::optional<A::Change> inverseOf(const A::ChangeKey&, const Macro* m)
{
    return m ? std::optional<A::Change>(A::ChangeKey{m->hotKey()}) : std::nullopt;
}
std::optional<A::Change> inverseOf(const A::ChangeValue&, const Macro* m)
{
    return m ? std::optional<A::Change>(A::ChangeValue{m->value()}) : std::nullopt;
}
// Enable and Disable need no earlier value; each is undone by the other.
std::optional<A::Change> inverseOf(const A::Disable&, const Macro*)
{
    return A::Enable{};
}
std::optional<A::Change> inverseOf(const A::Enable&, const Macro*)
{
    return A::Disable{};
}
std::optional<A::Change> inverseOf(const A::Rename&, const Macro* m)
{
    return m ? std::optional<A::Change>(A::Rename{m->name()}) : std::nullopt;
}

} // namespace

void MacroAction::applyTo(Macro& macro) const
{
    // This is called for every macro in the list, so the identity test is what limits the edit to
    // one macro.
    if (macro.objectID() == macroID)
        std::visit([&](const auto& c) { apply(c, macro); }, change);
}

QString MacroAction::undoName() const
{
    // undoNameOf returns only ASCII literals, so Latin-1 decoding is exact.
    return QString::fromLatin1(std::visit([](const auto& c) { return undoNameOf(c); }, change));
}

std::optional<ReactionsAction>
MacroAction::inverse(const UndoableReactionsStateAdapter& context) const
{
    const auto found = context.macro(macroID);
    // A null macro here makes the key, value and rename inverses empty.
    const Macro* before = found ? found->record.get() : nullptr;
    const std::optional<Change> undoing =
        std::visit([&](const auto& c) { return inverseOf(c, before); }, change);
    if (!undoing)
        return std::nullopt;
    return ReactionsAction(MacroAction{macroID, *undoing});
}
