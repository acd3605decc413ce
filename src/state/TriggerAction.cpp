/*
 * Changes one trigger, picked by object ID, in place; names the change for the Edit menu; and
 * builds the change that undoes it. Each change type has an apply, an undoNameOf and an inverseOf
 * overload. std::visit over the change variant calls the overload for the held type, so a new
 * change type needs all three or the visits will not compile. The inverse is itself a
 * TriggerAction for the same ID, so undo runs through applyTo like any other edit.
 */
#include "state/TriggerAction.h"

#include "state/ReactionsAction.h"
#include "state/UndoableReactionsStateAdapter.h"

namespace {

using A = TriggerAction;

// A trigger that gets a colour or face but has no style yet gets an empty one
// first; without a style, clearing changes nothing. The style's setters keep
// its sequences current.
template <typename Change>
void changeStyle(Trigger& trigger, bool addsSomething, Change change)
{
    // The style is a copy, changed and then handed back through setStyle.
    std::optional<TrigTextStyle> style = trigger.style();
    if (!style && !addsSomething)
        return;
    // For example, SetForeColor with a colour on a trigger without a style first makes an empty
    // style, then sets the colour on it.
    if (!style)
        style = TrigTextStyle();
    change(*style);
    trigger.setStyle(style);
}

std::optional<TrigTextStyle> styleOf(const Trigger* trigger)
{
    // Without a trigger there is no style, so the colour and face inverses fall back to none.
    return trigger ? trigger->style() : std::nullopt;
}

// What each change does to the trigger.
void apply(const A::Disable&, Trigger& t)
{
    t.setEnabled(false);
}
void apply(const A::Enable&, Trigger& t)
{
    t.setEnabled(true);
}
void apply(const A::Rename& c, Trigger& t)
{
    t.setName(c.name);
}
void apply(const A::SetAppearance& c, Trigger& t)
{
    t.setAppearance(c.appearance);
}
void apply(const A::SetAudioType& c, Trigger& t)
{
    t.setAudioType(c.audioType);
}
void apply(const A::SetBackColor& c, Trigger& t)
{
    // Only setting a colour, not clearing one, may create a style.
    changeStyle(t, c.color.has_value(), [&](TrigTextStyle& s) { s.setBackColor(c.color); });
}
void apply(const A::SetFace& c, Trigger& t)
{
    changeStyle(t, c.face.has_value(), [&](TrigTextStyle& s) { s.setFace(c.face); });
}
void apply(const A::SetForeColor& c, Trigger& t)
{
    changeStyle(t, c.color.has_value(), [&](TrigTextStyle& s) { s.setForeColor(c.color); });
}
void apply(const A::SetMatching& c, Trigger& t)
{
    t.setMatching(c.matching);
}
void apply(const A::SetReplyText& c, Trigger& t)
{
    t.setReply(c.text);
}
void apply(const A::SetSayText& c, Trigger& t)
{
    t.setSay(c.text);
}
void apply(const A::SetSound& c, Trigger& t)
{
    t.setSound(c.sound);
}
void apply(const A::SetSpecifier& c, Trigger& t)
{
    t.setSpecifier(c.specifier);
}
void apply(const A::SetSubstitution& c, Trigger& t)
{
    t.setSubstitution(c.text);
}
void apply(const A::SetType& c, Trigger& t)
{
    t.setType(c.type);
    // Commands are swallowed, never shown, so an input trigger gags.
    if (c.type == TrigType::input)
        t.setAppearance(TrigAppearance::gag);
}
void apply(const A::SetVoice& c, Trigger& t)
{
    t.setVoice(c.voice);
}
void apply(const A::SetWordEnding& c, Trigger& t)
{
    t.setWordEnding(c.text);
}
void apply(const A::ToggleCaseSensitive&, Trigger& t)
{
    // Each toggle reads the current value, so applying it twice gives back the first value.
    t.setCaseSensitive(!t.caseSensitive());
}
void apply(const A::ToggleEchoOutput&, Trigger& t)
{
    t.setEchoReply(!t.echoReply());
}
void apply(const A::ToggleUseSubstitution&, Trigger& t)
{
    t.setUseSubstitution(!t.useSubstitution());
}

// The Edit menu's name for each change.
const char* undoNameOf(const A::Disable&)
{
    return "Disable Trigger";
}
const char* undoNameOf(const A::Enable&)
{
    return "Enable Trigger";
}
const char* undoNameOf(const A::Rename&)
{
    return "Rename Trigger";
}
const char* undoNameOf(const A::SetAppearance&)
{
    return "Change Trigger Appearance Type";
}
const char* undoNameOf(const A::SetAudioType&)
{
    return "Change Trigger Audio Type";
}
const char* undoNameOf(const A::SetBackColor&)
{
    return "Change Trigger Back Color";
}
const char* undoNameOf(const A::SetFace&)
{
    return "Change Trigger Face";
}
const char* undoNameOf(const A::SetForeColor&)
{
    return "Change Trigger Fore Color";
}
const char* undoNameOf(const A::SetMatching&)
{
    return "Change Trigger Matching";
}
const char* undoNameOf(const A::SetReplyText&)
{
    return "Change Trigger Reply";
}
const char* undoNameOf(const A::SetSayText&)
{
    return "Change Trigger Spoken Text";
}
const char* undoNameOf(const A::SetSound&)
{
    return "Change Trigger Sound";
}
const char* undoNameOf(const A::SetSpecifier&)
{
    return "Change Trigger Specifier";
}
const char* undoNameOf(const A::SetSubstitution&)
{
    return "Change Trigger Substitution";
}
const char* undoNameOf(const A::SetType&)
{
    return "Change Trigger Type";
}
const char* undoNameOf(const A::SetVoice&)
{
    return "Change Trigger Voice";
}
const char* undoNameOf(const A::SetWordEnding&)
{
    return "Change Trigger Word Ending";
}
const char* undoNameOf(const A::ToggleCaseSensitive&)
{
    return "Change Trigger Case Sensitive";
}
const char* undoNameOf(const A::ToggleEchoOutput&)
{
    return "Change Trigger Echo to Output";
}
const char* undoNameOf(const A::ToggleUseSubstitution&)
{
    return "Change Trigger Use Substitution";
}

// The change that undoes each change, from the trigger as it was before (none
// when the list did not hold it: then the defaults below stand in).
A::Change inverseOf(const A::Disable&, const Trigger*)
{
    // A fixed opposite; the trigger is not read.
    return A::Enable{};
}
A::Change inverseOf(const A::Enable&, const Trigger*)
{
    return A::Disable{};
}
A::Change inverseOf(const A::Rename&, const Trigger* t)
{
    // With no trigger found, the undo renames to an empty name.
    return A::Rename{t ? t->name() : QString()};
}
A::Change inverseOf(const A::SetAppearance&, const Trigger* t)
{
    // Each enum fallback here and below stands in when the trigger was not found.
    return A::SetAppearance{t ? t->appearance() : TrigAppearance::dontUseStyle};
}
A::Change inverseOf(const A::SetAudioType&, const Trigger* t)
{
    return A::SetAudioType{t ? t->audioType() : TrigAudioType::silent};
}
A::Change inverseOf(const A::SetBackColor&, const Trigger* t)
{
    const auto style = styleOf(t);
    // A style without a back colour, or no style, undoes to none.
    return A::SetBackColor{style ? style->backColor() : std::nullopt};
}
A::Change inverseOf(const A::SetFace&, const Trigger* t)
{
    const auto style = styleOf(t);
    return A::SetFace{style ? style->face() : std::nullopt};
}
A::Change inverseOf(const A::SetForeColor&, const Trigger* t)
{
    const auto style = styleOf(t);
    return A::SetForeColor{style ? style->foreColor() : std::nullopt};
}
A::Change inverseOf(const A::SetMatching&, const Trigger* t)
{
    return A::SetMatching{t ? t->matching() : TrigMatching::exact};
}
A::Change inverseOf(const A::SetReplyText&, const Trigger* t)
{
    return A::SetReplyText{t ? t->reply() : std::nullopt};
}
A::Change inverseOf(const A::SetSayText&, const Trigger* t)
{
    return A::SetSayText{t ? t->say() : std::nullopt};
}
A::Change inverseOf(const A::SetSound&, const Trigger* t)
{
    return A::SetSound{t ? t->sound() : std::nullopt};
}
A::Change inverseOf(const A::SetSpecifier&, const Trigger* t)
{
    return A::SetSpecifier{t ? t->specifier() : TrigSpecifier::lineContains};
}
A::Change inverseOf(const A::SetSubstitution&, const Trigger* t)
{
    return A::SetSubstitution{t ? t->substitution() : std::nullopt};
}
A::Change inverseOf(const A::SetType&, const Trigger* t)
{
    return A::SetType{t ? t->type() : TrigType::output};
}
A::Change inverseOf(const A::SetVoice&, const Trigger* t)
{
    return A::SetVoice{t ? t->voice() : std::nullopt};
}
A::Change inverseOf(const A::SetWordEnding&, const Trigger* t)
{
    return A::SetWordEnding{t ? t->wordEnding() : std::nullopt};
}
A::Change inverseOf(const A::ToggleCaseSensitive& c, const Trigger*)
{
    // A toggle undoes itself, since applying it again flips the value back.
    return c;
}
A::Change inverseOf(const A::ToggleEchoOutput& c, const Trigger*)
{
    return c;
}
A::Change inverseOf(const A::ToggleUseSubstitution& c, const Trigger*)
{
    return c;
}

} // namespace

void TriggerAction::applyTo(Trigger& trigger) const
{
    // On a trigger with another ID it does nothing, so a caller may pass triggers that are not the
    // target.
    if (trigger.objectID() == triggerID)
        std::visit([&](const auto& c) { apply(c, trigger); }, change);
}

QString TriggerAction::undoName() const
{
    // The undo names are plain ASCII literals, so a Latin-1 conversion keeps them as written.
    return QString::fromLatin1(std::visit([](const auto& c) { return undoNameOf(c); }, change));
}

std::optional<ReactionsAction>
TriggerAction::inverse(const UndoableReactionsStateAdapter& context) const
{
    // The trigger is looked up in the context by ID; when it is not there, before is null and each
    // inverseOf uses its default.
    const auto found = context.trigger(triggerID);
    const Trigger* before = found ? found->record.get() : nullptr;
    // Never empty: there is always an inverse, aimed at the same ID, carrying the visited change.
    return ReactionsAction(TriggerAction{
        triggerID, std::visit([&](const auto& c) { return inverseOf(c, before); }, change)});
}
