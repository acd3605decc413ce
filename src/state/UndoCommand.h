#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class UndoManager;

// One entry of an undo manager: what undoing does, the name the Edit menu shows for it, and what
// redoing does. Shared and never changed once made, so the manager can hand the same blocks back
// and forth between its two stacks.
class UndoCommand {
public:
    // An empty redo block makes a command that cannot be redone.
    UndoCommand(std::function<void()> undoBlock, std::optional<QString> undoName,
                std::function<void()> redoBlock);

    const std::function<void()>& undoBlock() const { return m_undoBlock; }
    const std::optional<QString>& undoName() const { return m_undoName; }
    const std::function<void()>& redoBlock() const { return m_redoBlock; }

    // Registers the command with the manager. Its name becomes the manager's action name unless
    // the manager is undoing: the redo entry made then keeps the name of the entry undone.
    static void registerCommand(std::shared_ptr<const UndoCommand> command, UndoManager& manager);

private:
    std::function<void()> m_undoBlock;
    std::optional<QString> m_undoName;
    std::function<void()> m_redoBlock;
};
