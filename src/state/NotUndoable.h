#pragma once

#include <memory>

// An action to reduce without recording undo; undo and redo replay their actions through it, so a
// replay never records a command of its own. Action is still incomplete where this is named among
// its own alternatives, hence the pointer.
template <typename Action>
struct NotUndoable {
    std::shared_ptr<const Action> action;

    // Compared by the wrapped action, so that actions holding it compare as values do.
    friend bool operator==(const NotUndoable& left, const NotUndoable& right)
    {
        if (left.action == right.action)
            return true;
        return left.action && right.action && *left.action == *right.action;
    }
};
