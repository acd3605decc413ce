#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class UndoCommand;

// The undo and redo stacks behind a document's Edit menu. Each stack holds groups of commands
// with the name the menu shows for them. Undoing a group runs its commands, last registered first,
// and whatever they register meanwhile becomes the group that redo runs, under the same name;
// redoing is the mirror. So undo and redo can alternate for as long as the user likes without any
// command knowing which way it runs.
//
// One user gesture is one step, however many registrations it makes: as the platform's manager
// does when it groups by event, the first registration outside a group opens one, which closes
// when control returns to the event loop (a queued call on this object's thread). A caller can
// also open and close a group itself; such groups nest, only the outermost one makes a step, and
// it stays open over turns of the event loop until it is closed. Undo, redo and removing all
// actions first close whatever group is open, so code without an event loop (tests, tools) gets
// the steps it made before it undoes.
class UndoManager : public QObject {
    Q_OBJECT

public:
    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // Outside undo and redo, the command joins the open group, or opens one that closes at the
    // end of this turn of the event loop; a new group drops the redo stack, which no longer
    // follows from the current state. While undoing the command joins the group being built for
    // the redo stack, while redoing the one for the undo stack.
    void registerUndo(std::shared_ptr<const UndoCommand> command);

    // Opens a group, inside the open one if there is one (nested groups belong to the outermost);
    // every begin needs its end. Both do nothing while undoing or redoing, whose registrations
    // make one group anyway, and an end without a begin does nothing.
    void beginUndoGrouping();
    void endUndoGrouping();
    // How many groups are open: 0, or 1 and more (the one opened by a registration counts).
    int groupingLevel() const { return m_groupingLevel; }

    // Names the top undo group; while undoing or redoing, the group being built. An empty name
    // leaves the menu items without one.
    void setActionName(const QString& name);

    bool isUndoing() const { return m_phase == Phase::undoing; }
    bool isRedoing() const { return m_phase == Phase::redoing; }
    bool canUndo() const { return !m_undoStack.empty(); }
    bool canRedo() const { return !m_redoStack.empty(); }

    QString undoActionName() const;
    QString redoActionName() const;
    // "Undo" alone, or followed by the action name ("Undo Delete World").
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    // Nothing happens when there is nothing to undo or redo, or while undoing or redoing.
    // Otherwise any open group is closed first, and undo takes back the whole of the last step.
    void undo();
    void redo();

    void removeAllActions();

    // Up by one for every step made outside undo and redo (when its first registration opens it)
    // and for every redo, down by one for every undo. A document shows as edited while the count
    // differs from its value at the last save, so undoing back to the saved state clears the
    // marker.
    int changeCount() const { return m_changeCount; }

    // Runs the command's undo block. When it can be redone, registers the opposite command
    // (its blocks swapped, no name of its own) so that the step can be taken back.
    void performUndo(const UndoCommand& command);

signals:
    // The stacks, the names or the change count changed.
    void changed();

private:
    enum class Phase { idle, undoing, redoing };

    struct Group {
        std::vector<std::shared_ptr<const UndoCommand>> commands;
        QString actionName;
    };

    // Pops the top group of `from`, runs it, and moves what it registered onto the other stack.
    void replayTop(std::vector<Group>& from, std::vector<Group>& to, Phase phase);
    // At the end of the turn of the event loop in which a registration opened a group.
    void closeGroupOfTheTurn();
    void closeAllGroups();

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    // The group that the commands registered while undoing or redoing go to.
    std::optional<Group> m_building;
    Phase m_phase = Phase::idle;
    int m_changeCount = 0;

    int m_groupingLevel = 0;
    // The outermost open group was opened by a registration, to close with the turn.
    bool m_groupOfTheTurn = false;
    // The turn ended while groups opened by a caller were still open inside it: it closes with
    // the last of them.
    bool m_turnEnded = false;
    bool m_endOfTurnQueued = false;
    // The top of the undo stack is the open group, which takes further registrations. Made by
    // the first registration, so a group without any leaves no step.
    bool m_topIsOpen = false;
};
