/*
 * Keeps an undo entry's blocks and name, and registers a command with an UndoManager so that its
 * name labels the action.
 */
#include "state/UndoCommand.h"

#include "state/UndoManager.h"

#include <utility>

UndoCommand::UndoCommand(std::function<void()> undoBlock, std::optional<QString> undoName,
                         std::function<void()> redoBlock)
    : m_undoBlock(std::move(undoBlock))
    , m_undoName(std::move(undoName))
    , m_redoBlock(std::move(redoBlock))
{}

void UndoCommand::registerCommand(std::shared_ptr<const UndoCommand> command, UndoManager& manager)
{
    // A null command is ignored and registers nothing.
    if (!command)
        return;
    // The name is read first because the command is moved into the manager on the next line.
    const std::optional<QString> name = command->undoName();
    manager.registerUndo(std::move(command));
    // A command without a name registers but keeps the current action name.
    if (name && !manager.isUndoing())
        manager.setActionName(*name);
}
