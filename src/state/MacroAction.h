#pragma once

#include "model/HotKey.h"
#include "model/Macro.h"
#include "model/QuorlanObjectID.h"

#include <QString>

#include <optional>
#include <variant>

struct ReactionsAction;
struct UndoableReactionsStateAdapter;

// One edit of one macro, made in place on the macro with the action's identity.
// Undoable while the list holds that macro; an edit of a macro the list does
// not hold is not recorded.
struct MacroAction {
    struct ChangeKey {
        HotKey hotKey;
    };
    struct ChangeValue {
        QString value;
    };
    struct Disable {};
    struct Enable {};
    struct Rename {
        QString name;
    };

    using Change = std::variant<ChangeKey, ChangeValue, Disable, Enable, Rename>;

    QuorlanObjectID macroID;
    Change change;

    static MacroAction changeKey(const QuorlanObjectID& id, HotKey hotKey)
    {
        return {id, ChangeKey{std::move(hotKey)}};
    }
    static MacroAction changeValue(const QuorlanObjectID& id, QString value)
    {
        return {id, ChangeValue{std::move(value)}};
    }
    static MacroAction disable(const QuorlanObjectID& id) { return {id, Disable{}}; }
    static MacroAction enable(const QuorlanObjectID& id) { return {id, Enable{}}; }
    static MacroAction rename(const QuorlanObjectID& id, QString name)
    {
        return {id, Rename{std::move(name)}};
    }

    // Changes the macro when it has the action's identity; any other macro is
    // left alone.
    void applyTo(Macro& macro) const;

    QString undoName() const;
    std::optional<ReactionsAction> inverse(const UndoableReactionsStateAdapter& context) const;
};
