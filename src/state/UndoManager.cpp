/*
 * Keeps the undo and redo stacks as groups of commands, along with the state that decides which
 * group a registration joins. Outside a replay, a registration joins the open top group or pushes
 * a new step. During a replay it goes into m_building, which replayTop moves onto the opposite
 * stack. Groups close in two ways: the queued closeGroupOfTheTurn call at the end of the turn, or
 * the caller's last endUndoGrouping. Both finish in closeAllGroups, which resets every grouping
 * flag so the next registration starts a new step.
 */
#include "state/UndoManager.h"

#include "state/UndoCommand.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString menuItemTitle(const QString& verb, const QString& actionName)
{
    return actionName.isEmpty() ? verb : verb + u' ' + actionName;
}

} // namespace

UndoManager::UndoManager(QObject* parent)
    : QObject(parent)
{}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(std::shared_ptr<const UndoCommand> command)
{
    if (!command)
        return;
    // During a replay, the command goes only into the entry being built. The grouping flags, the
    // change count and the redo stack are left alone, so an undo does not drop the earlier redo
    // entries.
    if (m_building) {
        m_building->commands.push_back(std::move(command));
        return;
    }
    if (m_groupingLevel == 0) {
        m_groupingLevel = 1;
        m_groupOfTheTurn = true;
        // Only one close is queued per turn. If undo closes the group and a registration then
        // opens another in the same turn, the close already queued serves both.
        if (!m_endOfTurnQueued) {
            m_endOfTurnQueued = true;
            QMetaObject::invokeMethod(
                this, [this] { closeGroupOfTheTurn(); }, Qt::QueuedConnection);
        }
    }
    if (m_topIsOpen && !m_undoStack.empty()) {
        m_undoStack.back().commands.push_back(std::move(command));
        return;
    }
    // A new step raises the change count. From 3 this makes 4, and undoing the step brings it back
    // to 3.
    m_undoStack.push_back(Group{{std::move(command)}, QString()});
    m_topIsOpen = true;
    m_redoStack.clear();
    ++m_changeCount;
    emit changed();
}

void UndoManager::beginUndoGrouping()
{
    // This is ignored during a replay, so a command's block cannot change the level while its
    // registrations are being collected.
    if (m_phase != Phase::idle)
        return;
    ++m_groupingLevel;
}

void UndoManager::endUndoGrouping()
{
    if (m_phase != Phase::idle || m_groupingLevel == 0)
        return;
    --m_groupingLevel;
    // Example: a registration opens level 1, and the caller's begin makes it 2. The turn ends
    // while the level is 2, which sets m_turnEnded. The caller's end then drops the level to 1 and
    // on to 0, closing the group. If the turn has not ended yet, the level stays at 1 until the
    // queued close.
    if (m_groupingLevel == 1 && m_groupOfTheTurn && m_turnEnded)
        m_groupingLevel = 0; // the turn's own group, which waited for this one
    if (m_groupingLevel == 0)
        closeAllGroups();
}

void UndoManager::closeGroupOfTheTurn()
{
    m_endOfTurnQueued = false;
    if (!m_groupOfTheTurn)
        return;
    if (m_groupingLevel > 1) {
        m_turnEnded = true; // a caller's group is still open inside it
        return;
    }
    closeAllGroups();
}

void UndoManager::closeAllGroups()
{
    m_groupingLevel = 0;
    m_groupOfTheTurn = false;
    m_turnEnded = false;
    // With no open top, the next registration pushes a new step instead of extending this one.
    m_topIsOpen = false;
}

void UndoManager::setActionName(const QString& name)
{
    if (m_building) {
        m_building->actionName = name;
        return;
    }
    // An unchanged name emits nothing.
    if (m_undoStack.empty() || m_undoStack.back().actionName == name)
        return;
    m_undoStack.back().actionName = name;
    emit changed();
}

QString UndoManager::undoActionName() const
{
    return m_undoStack.empty() ? QString() : m_undoStack.back().actionName;
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back().actionName;
}

QString UndoManager::undoMenuItemTitle() const
{
    return menuItemTitle(u"Undo"_s, undoActionName());
}

QString UndoManager::redoMenuItemTitle() const
{
    return menuItemTitle(u"Redo"_s, redoActionName());
}

void UndoManager::undo()
{
    if (m_phase != Phase::idle)
        return;
    // Closing first means the next registration after an undo makes a step of its own, rather than
    // joining the group that was just replayed.
    closeAllGroups();
    if (m_undoStack.empty())
        return;
    replayTop(m_undoStack, m_redoStack, Phase::undoing);
    --m_changeCount;
    emit changed();
}

void UndoManager::redo()
{
    if (m_phase != Phase::idle)
        return;
    closeAllGroups();
    if (m_redoStack.empty())
        return;
    replayTop(m_redoStack, m_undoStack, Phase::redoing);
    ++m_changeCount;
    emit changed();
}

void UndoManager::removeAllActions()
{
    closeAllGroups();
    if (m_undoStack.empty() && m_redoStack.empty())
        return;
    // The change count is left as it is.
    m_undoStack.clear();
    m_redoStack.clear();
    emit changed();
}

void UndoManager::performUndo(const UndoCommand& command)
{
    // Copied first: running the block may release the last reference to the command.
    const std::function<void()> undoBlock = command.undoBlock();
    const std::function<void()> redoBlock = command.redoBlock();
    if (undoBlock)
        undoBlock();
    // With no redo block nothing is registered. The built entry then stays empty, and replayTop
    // clears the opposite stack. The name is left empty because m_building already carries the
    // group's name.
    if (redoBlock)
        registerUndo(std::make_shared<const UndoCommand>(redoBlock, std::nullopt, undoBlock));
}

void UndoManager::replayTop(std::vector<Group>& from, std::vector<Group>& to, Phase phase)
{
    // The group is moved out before pop_back destroys it.
    const Group group = std::move(from.back());
    from.pop_back();
    m_phase = phase;
    // The name travels with the step, so the opposite menu item shows the same name.
    m_building = Group{{}, group.actionName};
    // Commands are replayed in reverse. For a group [A, B], B is undone before A. Their opposites
    // register as [B', A'], so a redo runs B' first and then A'.
    for (auto command = group.commands.rbegin(); command != group.commands.rend(); ++command)
        performUndo(**command);
    Group built = std::move(*m_building);
    m_building.reset();
    // The phase returns to idle only after m_building is cleared, so later registrations go back
    // to the normal path.
    m_phase = Phase::idle;
    // A step that cannot be taken back also cuts off the entries beyond it on the other stack:
    // they were recorded against a state that no longer comes back.
    if (built.commands.empty())
        to.clear();
    else
        to.push_back(std::move(built));
}
