#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class UndoCommand;

// The undo and redo stacks behind a document's Edit menu. Each stack holds groups of commands
// with the name the menu shows for them. Undoing a group runs its commands, and whatever they
// register meanwhile becomes the group that redo runs, under the same name; redoing is the mirror.
// So undo and redo can alternate for as long as the user likes without any command knowing which
// way it runs.
class UndoManager : public QObject {
    Q_OBJECT

public:
    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // Outside undo and redo, the command starts a group of its own and the redo stack is dropped:
    // it no longer follows from the current state. While undoing it joins the group being built
    // for the redo stack, while redoing the one for the undo stack.
    void registerUndo(std::shared_ptr<const UndoCommand> command);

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
    void undo();
    void redo();

    void removeAllActions();

    // Up by one for every registration outside undo and redo and for every redo, down by one for
    // every undo. A document shows as edited while the count differs from its value at the last
    // save, so undoing back to the saved state clears the marker.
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

    std::vector<Group> m_undoStack;
    std::vector<Group> m_redoStack;
    // The group that the commands registered while undoing or redoing go to.
    std::optional<Group> m_building;
    Phase m_phase = Phase::idle;
    int m_changeCount = 0;
};
