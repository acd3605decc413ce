/*
 * Describes one undoable edit to one trigger as a trigger identity plus a tagged change. Each
 * alternative of the Change variant is a small struct holding only the new value, or nothing for
 * the enable, disable and toggle edits. The static factories build these pairs so callers need not
 * name the variant member. applyTo performs the edit on a matching trigger, undoName gives the
 * menu label, and inverse builds the action that restores the earlier value.
 */
#pragma once

#include "model/Color.h"
#include "model/QuorlanObjectID.h"
#include "model/TrigAppearance.h"
#include "model/TrigAudioType.h"
#include "model/TrigFace.h"
#include "model/TrigMatching.h"
#include "model/TrigSpecifier.h"
#include "model/TrigType.h"
#include "model/Trigger.h"

#include <QString>

#include <optional>
#include <variant>

// Only declared here, since they appear only in inverse's signature.
struct ReactionsAction;
struct UndoableReactionsStateAdapter;

// One edit of one trigger, made in place on the trigger with the action's
// identity. Every edit is undoable; its inverse sets back the value the trigger
// had (or a default when the trigger is not in the list).
struct TriggerAction {
    // These set the enabled state outright, while the Toggle alternatives carry no value and flip
    // whatever state the trigger has when applied.
    struct Disable {};
    struct Enable {};
    struct Rename {
        QString name;
    };
    struct SetAppearance {
        TrigAppearance appearance;
    };
    struct SetAudioType {
        TrigAudioType audioType;
    };
    // The optional alternatives can hold an empty value, but the Trigger*Controller bindings
    // always send a filled one.
    struct SetBackColor {
        std::optional<Color> color;
    };
    struct SetFace {
        std::optional<TrigFace> face;
    };
    struct SetForeColor {
        std::optional<Color> color;
    };
    struct SetMatching {
        TrigMatching matching;
    };
    struct SetReplyText {
        std::optional<QString> text;
    };
    struct SetSayText {
        std::optional<QString> text;
    };
    struct SetSound {
        std::optional<QString> sound;
    };
    struct SetSpecifier {
        TrigSpecifier specifier;
    };
    struct SetSubstitution {
        std::optional<QString> text;
    };
    struct SetType {
        TrigType type;
    };
    struct SetVoice {
        std::optional<QString> voice;
    };
    struct SetWordEnding {
        std::optional<QString> text;
    };
    struct ToggleCaseSensitive {};
    struct ToggleEchoOutput {};
    struct ToggleUseSubstitution {};

    using Change =
        std::variant<Disable, Enable, Rename, SetAppearance, SetAudioType, SetBackColor, SetFace,
                     SetForeColor, SetMatching, SetReplyText, SetSayText, SetSound, SetSpecifier,
                     SetSubstitution, SetType, SetVoice, SetWordEnding, ToggleCaseSensitive,
                     ToggleEchoOutput, ToggleUseSubstitution>;

    // Picks the trigger the change applies to; applyTo leaves every trigger with another identity
    // unchanged.
    QuorlanObjectID triggerID;
    // Holds exactly one of the alternatives above, and that alternative decides what applyTo,
    // undoName and inverse do.
    Change change;

    // Each factory aggregate-initialises the pair; the string-carrying ones take their argument by
    // value and move it into the alternative.
    static TriggerAction disable(const QuorlanObjectID& id) { return {id, Disable{}}; }
    static TriggerAction enable(const QuorlanObjectID& id) { return {id, Enable{}}; }
    static TriggerAction rename(const QuorlanObjectID& id, QString name)
    {
        return {id, Rename{std::move(name)}};
    }
    static TriggerAction setAppearance(const QuorlanObjectID& id, TrigAppearance appearance)
    {
        return {id, SetAppearance{appearance}};
    }
    static TriggerAction setAudioType(const QuorlanObjectID& id, TrigAudioType audioType)
    {
        return {id, SetAudioType{audioType}};
    }
    static TriggerAction setBackColor(const QuorlanObjectID& id, std::optional<Color> color)
    {
        return {id, SetBackColor{color}};
    }
    static TriggerAction setFace(const QuorlanObjectID& id, std::optional<TrigFace> face)
    {
        return {id, SetFace{face}};
    }
    static TriggerAction setForeColor(const QuorlanObjectID& id, std::optional<Color> color)
    {
        return {id, SetForeColor{color}};
    }
    static TriggerAction setMatching(const QuorlanObjectID& id, TrigMatching matching)
    {
        return {id, SetMatching{matching}};
    }
    static TriggerAction setReplyText(const QuorlanObjectID& id, std::optional<QString> text)
    {
        return {id, SetReplyText{std::move(text)}};
    }
    static TriggerAction setSayText(const QuorlanObjectID& id, std::optional<QString> text)
    {
        return {id, SetSayText{std::move(text)}};
    }
    static TriggerAction setSound(const QuorlanObjectID& id, std::optional<QString> sound)
    {
        return {id, SetSound{std::move(sound)}};
    }
    static TriggerAction setSpecifier(const QuorlanObjectID& id, TrigSpecifier specifier)
    {
        return {id, SetSpecifier{specifier}};
    }
    static TriggerAction setSubstitution(const QuorlanObjectID& id, std::optional<QString> text)
    {
        return {id, SetSubstitution{std::move(text)}};
    }
    static TriggerAction setType(const QuorlanObjectID& id, TrigType type)
    {
        return {id, SetType{type}};
    }
    static TriggerAction setVoice(const QuorlanObjectID& id, std::optional<QString> voice)
    {
        return {id, SetVoice{std::move(voice)}};
    }
    static TriggerAction setWordEnding(const QuorlanObjectID& id, std::optional<QString> text)
    {
        return {id, SetWordEnding{std::move(text)}};
    }
    // Carries no value, so the result depends on the trigger's state at apply time;
    // TriggerController and the other bindings send it only when the wanted value differs.
    static TriggerAction toggleCaseSensitive(const QuorlanObjectID& id)
    {
        return {id, ToggleCaseSensitive{}};
    }
    static TriggerAction toggleEchoOutput(const QuorlanObjectID& id)
    {
        return {id, ToggleEchoOutput{}};
    }
    static TriggerAction toggleUseSubstitution(const QuorlanObjectID& id)
    {
        return {id, ToggleUseSubstitution{}};
    }

    // Changes the trigger when it has the action's identity; any other trigger is
    // left alone.
    void applyTo(Trigger& trigger) const;

    // Gives the label the undo entry for this edit is listed under.
    QString undoName() const;
    // Reads the current state through the adapter, because the inverse must set back the value the
    // trigger held before the change; an empty result means there is nothing to return to.
    std::optional<ReactionsAction> inverse(const UndoableReactionsStateAdapter& context) const;
};
