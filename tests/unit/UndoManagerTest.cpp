/*
 * Tests UndoManager together with UndoCommand: the undo and redo stacks, the "Undo …" and "Redo …"
 * menu titles, changeCount, the changed signal, and grouping by event-loop turn or by
 * beginUndoGrouping and endUndoGrouping. loggedStep builds commands that append to a shared
 * QStringList, so each test can compare which blocks ran and in what order. Registrations made
 * within one turn form a single step; endEventLoopTurn ends the turn, and without it every
 * registration in a test body merges into one step. The lambdas hold log and manager by reference,
 * so both must outlive any undo or redo that runs a command.
 */
#include "state/UndoManager.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "state/UndoCommand.h"

#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

enum class Redo { possible, impossible };

// A command that notes in `log` which of its blocks ran.
std::shared_ptr<const UndoCommand> loggedStep(QStringList& log, const QString& tag,
                                              std::optional<QString> name,
                                              Redo redo = Redo::possible)
{
    // When redo is impossible the redo block stays empty; the later test shows that undoing such a
    // command leaves nothing to redo and drops older redo entries too.
    std::function<void()> redoBlock;
    if (redo == Redo::possible)
        redoBlock = [&log, tag] { log.append(u"redo "_s + tag); };
    // log is captured by reference and tag by value, so the tag survives the caller's string, but
    // log must still exist whenever a block runs.
    return std::make_shared<const UndoCommand>([&log, tag] { log.append(u"undo "_s + tag); },
                                               std::move(name), std::move(redoBlock));
}

enum class Move { back, forth };

// Registers its own way back while it runs, as hand-written undo code does, instead of leaving
// that to the redo block.
std::shared_ptr<const UndoCommand> selfRegisteringMove(UndoManager& manager, QStringList& log,
                                                       Move move)
{
    // The redo block is nullptr, so nothing registers a way back except the undo block itself;
    // without its registerUndo call the move could not be redone. Each run registers the opposite
    // direction, so back and forth keep alternating.
    return std::make_shared<const UndoCommand>(
        [&manager, &log, move] {
            log.append(move == Move::back ? u"back"_s : u"forth"_s);
            manager.registerUndo(
                selfRegisteringMove(manager, log, move == Move::back ? Move::forth : Move::back));
        },
        std::nullopt, nullptr);
}

enum class Operation { undo, redo };

// Expected state after one undo or redo; the titles are compared in full, e.g. "Undo Add Alias".
struct ChainStep {
    Operation operation;
    // An empty value means the call must run no block, because the stack it pops is already empty.
    QString logged; // empty when nothing may run
    QString undoTitle;
    QString redoTitle;
    bool canUndo;
    bool canRedo;
    int changeCount;
};

// Every call here must be a no-op on an empty manager: no block to run, no name to set, and not a
// single changed emission.
TEST(UndoManager, StartsWithNothingToUndoOrRedo)
{
    UndoManager manager;
    QSignalSpy changed(&manager, &UndoManager::changed);

    manager.undo();
    manager.redo();
    manager.removeAllActions();
    manager.setActionName(u"Nothing"_s);

    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.undoMenuItemTitle(), u"Undo"_s);
    EXPECT_EQ(manager.redoMenuItemTitle(), u"Redo"_s);
    EXPECT_EQ(manager.changeCount(), 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST(UndoManager, UndoAndRedoAlternateKeepingTheNamesOnBothMenuItems)
{
    UndoManager manager;
    QStringList log;
    // endEventLoopTurn between the two registrations makes them two steps; without it they would
    // merge into one step named by the later name.
    UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Add Alias"_s), manager);
    endEventLoopTurn();
    UndoCommand::registerCommand(loggedStep(log, u"b"_s, u"Delete World"_s), manager);
    ASSERT_EQ(manager.undoMenuItemTitle(), u"Undo Delete World"_s);
    ASSERT_EQ(manager.changeCount(), 2);

    // Undoing past the bottom (third row) and redoing past the top (eighth row) run nothing and
    // leave titles and count as they were. Names travel with their steps, e.g. undoing "Delete
    // World" turns it into "Redo Delete World".
    const std::vector<ChainStep> steps = {
        {Operation::undo, u"undo b"_s, u"Undo Add Alias"_s, u"Redo Delete World"_s, true, true, 1},
        {Operation::undo, u"undo a"_s, u"Undo"_s, u"Redo Add Alias"_s, false, true, 0},
        {Operation::undo, {}, u"Undo"_s, u"Redo Add Alias"_s, false, true, 0},
        {Operation::redo, u"redo a"_s, u"Undo Add Alias"_s, u"Redo Delete World"_s, true, true, 1},
        {Operation::undo, u"undo a"_s, u"Undo"_s, u"Redo Add Alias"_s, false, true, 0},
        {Operation::redo, u"redo a"_s, u"Undo Add Alias"_s, u"Redo Delete World"_s, true, true, 1},
        {Operation::redo, u"redo b"_s, u"Undo Delete World"_s, u"Redo"_s, true, false, 2},
        {Operation::redo, {}, u"Undo Delete World"_s, u"Redo"_s, true, false, 2},
        {Operation::undo, u"undo b"_s, u"Undo Add Alias"_s, u"Redo Delete World"_s, true, true, 1},
        {Operation::redo, u"redo b"_s, u"Undo Delete World"_s, u"Redo"_s, true, false, 2},
        {Operation::undo, u"undo b"_s, u"Undo Add Alias"_s, u"Redo Delete World"_s, true, true, 1},
    };
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const ChainStep& step = steps[index];
        SCOPED_TRACE(testing::Message() << "step " << index);
        log.clear();

        // The conditional is used only for its side effect; each branch calls one operation.
        step.operation == Operation::undo ? manager.undo() : manager.redo();

        EXPECT_EQ(log, step.logged.isEmpty() ? QStringList() : QStringList{step.logged});
        EXPECT_EQ(manager.undoMenuItemTitle(), step.undoTitle);
        EXPECT_EQ(manager.redoMenuItemTitle(), step.redoTitle);
        EXPECT_EQ(manager.canUndo(), step.canUndo);
        EXPECT_EQ(manager.canRedo(), step.canRedo);
        EXPECT_EQ(manager.changeCount(), step.changeCount);
        // Once undo or redo has returned, neither direction flag may still be set.
        EXPECT_FALSE(manager.isUndoing());
        EXPECT_FALSE(manager.isRedoing());
    }
}

TEST(UndoManager, RegisteringWhileUndoingFeedsRedoAndWhileRedoingFeedsUndo)
{
    UndoManager manager;
    QStringList log;
    // Registered directly, so this starts as the only undo entry; naming it afterwards gives it
    // the title "Move".
    manager.registerUndo(selfRegisteringMove(manager, log, Move::back));
    manager.setActionName(u"Move"_s);

    manager.undo();
    EXPECT_EQ(log, QStringList{u"back"_s});
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.redoMenuItemTitle(), u"Redo Move"_s);

    manager.redo();
    EXPECT_EQ(log, (QStringList{u"back"_s, u"forth"_s}));
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.undoMenuItemTitle(), u"Undo Move"_s);
    // The count goes 1 on registering, 0 after undo, 1 after redo: undo lowers it and redo raises
    // it again.
    EXPECT_EQ(manager.changeCount(), 1);

    manager.undo();
    EXPECT_EQ(log, (QStringList{u"back"_s, u"forth"_s, u"back"_s}));
    EXPECT_EQ(manager.redoMenuItemTitle(), u"Redo Move"_s);
}

TEST(UndoManager, GroupOfSeveralCommandsRunsTheLastRegisteredFirst)
{
    UndoManager manager;
    QStringList log;
    // Undoing this one registers two steps, which then make a single redo entry.
    manager.registerUndo(std::make_shared<const UndoCommand>(
        [&manager, &log] {
            manager.registerUndo(loggedStep(log, u"first"_s, std::nullopt));
            manager.registerUndo(loggedStep(log, u"second"_s, std::nullopt));
        },
        u"Paste"_s, nullptr));
    manager.undo();

    manager.redo();
    manager.undo();

    // Trace: redo runs "second" then "first", last registered first. Each loggedStep has a redo
    // block, so each registers its way back, and the next undo runs those in reverse: "redo
    // first", then "redo second".
    EXPECT_EQ(log,
              (QStringList{u"undo second"_s, u"undo first"_s, u"redo first"_s, u"redo second"_s}));
    EXPECT_FALSE(manager.canUndo());
}

TEST(UndoManager, KnowsWhichWayItIsGoingWhileACommandRuns)
{
    UndoManager manager;
    std::vector<std::pair<bool, bool>> seen; // undoing, redoing
    const auto note = [&] { seen.emplace_back(manager.isUndoing(), manager.isRedoing()); };
    // note serves as both blocks, so it records the flags once during undo and once during the
    // redo that follows.
    manager.registerUndo(std::make_shared<const UndoCommand>(note, std::nullopt, note));

    manager.undo();
    manager.redo();

    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

TEST(UndoManager, NewRegistrationDropsWhatCouldBeRedone)
{
    UndoManager manager;
    QStringList log;
    // With no event loop the open step is closed by undo, so "a" is a step on its own before "b"
    // is registered.
    manager.registerUndo(loggedStep(log, u"a"_s, std::nullopt));
    manager.undo();
    ASSERT_TRUE(manager.canRedo());

    manager.registerUndo(loggedStep(log, u"b"_s, std::nullopt));
    manager.redo();

    EXPECT_FALSE(manager.canRedo());
    // Only "undo a" ran: registering "b" emptied the redo stack, so the redo call found nothing.
    // The count is 1: up for a, down for the undo, up for b.
    EXPECT_EQ(log, QStringList{u"undo a"_s});
    EXPECT_EQ(manager.changeCount(), 1);
}

TEST(UndoManager, UndoThatCannotBeRedoneAlsoDropsOlderRedoEntries)
{
    UndoManager manager;
    QStringList log;
    // Trace: "Clear" has no redo block, so undoing it puts nothing on the redo stack. The manager
    // then also drops "Redo Add", which had been undone on top of it.
    UndoCommand::registerCommand(loggedStep(log, u"clear"_s, u"Clear"_s, Redo::impossible),
                                 manager);
    endEventLoopTurn();
    UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Add"_s), manager);
    manager.undo();
    ASSERT_EQ(manager.redoMenuItemTitle(), u"Redo Add"_s);

    manager.undo();
    manager.redo();

    // Redoing "Add" now would apply it to a state it was not made for.
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.redoMenuItemTitle(), u"Redo"_s);
    EXPECT_EQ(log, (QStringList{u"undo a"_s, u"undo clear"_s}));
}

TEST(UndoManager, ActionNameGoesToTheGroupBeingBuilt)
{
    struct Case {
        const char* what;
        // Registers what the manager is to hold; may undo.
        std::function<void(UndoManager&, QStringList&)> build;
        QString undoTitle;
        QString redoTitle;
    };
    // Each case builds a fresh manager, so names never carry from one case to the next.
    const std::vector<Case> cases = {
        {"a name given after registering names the top group",
         [](UndoManager& manager, QStringList& log) {
             manager.registerUndo(loggedStep(log, u"a"_s, std::nullopt));
             // setActionName after registerUndo names the step just registered, which registerUndo
             // itself left unnamed.
             manager.setActionName(u"Paste"_s);
         },
         u"Undo Paste"_s, u"Redo"_s},
        {"an empty name removes it",
         [](UndoManager& manager, QStringList& log) {
             UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Paste"_s), manager);
             // An empty QString clears the name, so the title falls back to plain "Undo".
             manager.setActionName(QString());
         },
         u"Undo"_s, u"Redo"_s},
        {"every step has a name of its own",
         [](UndoManager& manager, QStringList& log) {
             UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Paste"_s), manager);
             endEventLoopTurn();
             // This step takes no name, so after "Cut" is undone the step left on top is the
             // unnamed one and the undo title is bare.
             UndoCommand::registerCommand(loggedStep(log, u"b"_s, std::nullopt), manager);
             endEventLoopTurn();
             UndoCommand::registerCommand(loggedStep(log, u"c"_s, u"Cut"_s), manager);
             manager.undo();
         },
         u"Undo"_s, u"Redo Cut"_s},
        {"a step made of several registrations has the last name given",
         [](UndoManager& manager, QStringList& log) {
             // No turn ends between the three calls, so they form one step; it carries "Cut", the
             // name given last.
             UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Paste"_s), manager);
             UndoCommand::registerCommand(loggedStep(log, u"b"_s, std::nullopt), manager);
             UndoCommand::registerCommand(loggedStep(log, u"c"_s, u"Cut"_s), manager);
         },
         u"Undo Cut"_s, u"Redo"_s},
        {"a name given while undoing names the redo entry",
         [](UndoManager& manager, QStringList& log) {
             const auto step = loggedStep(log, u"a"_s, u"Cut"_s);
             UndoCommand::registerCommand(std::make_shared<const UndoCommand>(
                                              [&manager, step] {
                                                  step->undoBlock()();
                                                  // Naming while undoing goes to the redo entry being
                                                  // built, so the redo title reads "Uncut" and not the
                                                  // command's own "Cut".
                                                  manager.setActionName(u"Uncut"_s);
                                              },
                                              step->undoName(), step->redoBlock()),
                                          manager);
             manager.undo();
         },
         u"Undo"_s, u"Redo Uncut"_s},
        {"a named command registered while undoing keeps the undone entry's name",
         [](UndoManager& manager, QStringList& log) {
             UndoCommand::registerCommand(std::make_shared<const UndoCommand>(
                                              [&manager, &log] {
                                                  // This registration happens during undo, so it feeds
                                                  // the redo entry, yet its own name "Other" does not
                                                  // replace "Cut".
                                                  UndoCommand::registerCommand(
                                                      loggedStep(log, u"b"_s, u"Other"_s), manager);
                                              },
                                              u"Cut"_s, nullptr),
                                          manager);
             manager.undo();
         },
         u"Undo"_s, u"Redo Cut"_s},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        UndoManager manager;
        QStringList log;

        testCase.build(manager, log);

        EXPECT_EQ(manager.undoMenuItemTitle(), testCase.undoTitle);
        EXPECT_EQ(manager.redoMenuItemTitle(), testCase.redoTitle);
    }
}

TEST(UndoManager, RemovingAllActionsKeepsTheChangeCount)
{
    UndoManager manager;
    QStringList log;
    // Two named steps; undoing "b" leaves one step on each stack and the count at 1.
    UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Add"_s), manager);
    endEventLoopTurn();
    UndoCommand::registerCommand(loggedStep(log, u"b"_s, u"Add"_s), manager);
    manager.undo();

    // Both stacks are emptied, but the count stays at 1, so the undo and redo after it run
    // nothing.
    manager.removeAllActions();
    manager.undo();
    manager.redo();

    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.undoMenuItemTitle(), u"Undo"_s);
    EXPECT_EQ(manager.redoMenuItemTitle(), u"Redo"_s);
    EXPECT_EQ(manager.changeCount(), 1);
    EXPECT_EQ(log, QStringList{u"undo b"_s});
}

TEST(UndoManager, AnnouncesEveryChangeAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(UndoManager&, QStringList&)> operation;
        bool announced;
    };
    // The cases share one manager and run in order, so each depends on the one before: "naming
    // again alike" is silent only because "Add" was just set, and each "with nothing left" case
    // follows the call that emptied its stack.
    const std::vector<Case> cases = {
        {"registering",
         [](UndoManager& manager, QStringList& log) {
             manager.registerUndo(loggedStep(log, u"a"_s, std::nullopt));
         },
         true},
        {"naming", [](UndoManager& manager, QStringList&) { manager.setActionName(u"Add"_s); },
         true},
        {"naming again alike",
         [](UndoManager& manager, QStringList&) { manager.setActionName(u"Add"_s); }, false},
        {"undoing", [](UndoManager& manager, QStringList&) { manager.undo(); }, true},
        {"undoing with nothing left", [](UndoManager& manager, QStringList&) { manager.undo(); },
         false},
        {"redoing", [](UndoManager& manager, QStringList&) { manager.redo(); }, true},
        {"redoing with nothing left", [](UndoManager& manager, QStringList&) { manager.redo(); },
         false},
        {"removing all", [](UndoManager& manager, QStringList&) { manager.removeAllActions(); },
         true},
        {"removing all again",
         [](UndoManager& manager, QStringList&) { manager.removeAllActions(); }, false},
    };
    UndoManager manager;
    QStringList log;
    QSignalSpy changed(&manager, &UndoManager::changed);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // Cleared per case, so each case counts only its own emissions.
        changed.clear();

        testCase.operation(manager, log);

        // Only whether something was emitted is compared, so one operation emitting several times
        // still counts as one announcement.
        EXPECT_EQ(changed.count() > 0, testCase.announced);
    }
}

// One user gesture is one step: what is registered in one turn of the event loop is undone and
// redone together, last registered first, under one name.
TEST(UndoManagerGrouping, RegistrationsOfOneTurnAreOneStep)
{
    UndoManager manager;
    QStringList log;
    // The count is already 1 after the first of these three: it counts steps, not registrations,
    // and the turn's step is still open.
    UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Paste"_s), manager);
    UndoCommand::registerCommand(loggedStep(log, u"b"_s, u"Paste"_s), manager);
    UndoCommand::registerCommand(loggedStep(log, u"c"_s, u"Paste"_s), manager);
    EXPECT_EQ(manager.changeCount(), 1);
    endEventLoopTurn();
    UndoCommand::registerCommand(loggedStep(log, u"d"_s, u"Rename"_s), manager);
    endEventLoopTurn();
    ASSERT_EQ(manager.changeCount(), 2);

    manager.undo();
    EXPECT_EQ(log, QStringList{u"undo d"_s});
    EXPECT_EQ(manager.undoMenuItemTitle(), u"Undo Paste"_s);
    log.clear();
    manager.undo();
    EXPECT_EQ(log, (QStringList{u"undo c"_s, u"undo b"_s, u"undo a"_s}));
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.redoMenuItemTitle(), u"Redo Paste"_s);
    EXPECT_EQ(manager.changeCount(), 0);
    log.clear();
    manager.redo();
    // Redo runs the group in registration order, the reverse of the undo order just above.
    EXPECT_EQ(log, (QStringList{u"redo a"_s, u"redo b"_s, u"redo c"_s}));
    EXPECT_EQ(manager.undoMenuItemTitle(), u"Undo Paste"_s);
    log.clear();
    manager.undo();
    EXPECT_EQ(log, (QStringList{u"undo c"_s, u"undo b"_s, u"undo a"_s}));
}

// Without an event loop the turn never ends, so undoing closes the open step first.
TEST(UndoManagerGrouping, UndoClosesTheOpenStepFirst)
{
    UndoManager manager;
    QStringList log;
    UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Type"_s), manager);
    UndoCommand::registerCommand(loggedStep(log, u"b"_s, u"Type"_s), manager);

    // Undo first closes the open step, so "a" and "b" are undone together, last first.
    manager.undo();
    EXPECT_EQ(log, (QStringList{u"undo b"_s, u"undo a"_s}));

    // Registered in the same turn, after the undo: a step of its own, which drops the redo.
    UndoCommand::registerCommand(loggedStep(log, u"c"_s, u"Type"_s), manager);
    EXPECT_FALSE(manager.canRedo());
    log.clear();
    manager.undo();
    EXPECT_EQ(log, QStringList{u"undo c"_s});
    EXPECT_FALSE(manager.canUndo());
}

TEST(UndoManagerGrouping, ACallersGroupsNestAndOnlyTheOutermostMakesAStep)
{
    UndoManager manager;
    QStringList log;
    // An explicit group opened before any registration; the inner begin below nests inside it.
    manager.beginUndoGrouping();
    UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Move"_s), manager);
    manager.beginUndoGrouping();
    // An explicit nested group gives level 2; only the outer end can close the step.
    EXPECT_EQ(manager.groupingLevel(), 2);
    UndoCommand::registerCommand(loggedStep(log, u"b"_s, u"Move"_s), manager);
    manager.endUndoGrouping();
    // A caller's group stays open over turns of the event loop.
    endEventLoopTurn();
    UndoCommand::registerCommand(loggedStep(log, u"c"_s, u"Move"_s), manager);
    manager.endUndoGrouping();
    EXPECT_EQ(manager.groupingLevel(), 0);
    // In the same turn, but after the group: a step of its own.
    UndoCommand::registerCommand(loggedStep(log, u"d"_s, u"Sort"_s), manager);
    // Two steps: a, b and c from the caller's group, then d alone.
    ASSERT_EQ(manager.changeCount(), 2);

    manager.undo();
    EXPECT_EQ(log, QStringList{u"undo d"_s});
    log.clear();
    manager.undo();
    EXPECT_EQ(log, (QStringList{u"undo c"_s, u"undo b"_s, u"undo a"_s}));
    EXPECT_FALSE(manager.canUndo());
}

TEST(UndoManagerGrouping, ACallersGroupInsideTheTurnsGroupKeepsItOpenUntilItEnds)
{
    UndoManager manager;
    QStringList log;
    // This registration opens the turn's own group at level 1, so the caller's begin below takes
    // the level to 2.
    UndoCommand::registerCommand(loggedStep(log, u"a"_s, u"Drop"_s), manager);
    manager.beginUndoGrouping();
    UndoCommand::registerCommand(loggedStep(log, u"b"_s, u"Drop"_s), manager);
    // The turn ends while the caller's group is open, yet the level stays at 2, so "c" still joins
    // "a" and "b".
    endEventLoopTurn(); // say a nested event loop ran while the caller's group was open
    EXPECT_EQ(manager.groupingLevel(), 2);
    UndoCommand::registerCommand(loggedStep(log, u"c"_s, u"Drop"_s), manager);
    // Ending the caller's group also closes the turn's group under it, taking the level straight
    // to 0.
    manager.endUndoGrouping();
    EXPECT_EQ(manager.groupingLevel(), 0);
    UndoCommand::registerCommand(loggedStep(log, u"d"_s, u"Drop"_s), manager);
    endEventLoopTurn();

    // Two steps: a, b and c together, then d; the two undos run all four, newest first.
    EXPECT_EQ(manager.changeCount(), 2);
    manager.undo();
    manager.undo();
    EXPECT_EQ(log, (QStringList{u"undo d"_s, u"undo c"_s, u"undo b"_s, u"undo a"_s}));
}

TEST(UndoManagerGrouping, AGroupWithoutRegistrationsLeavesNoStep)
{
    UndoManager manager;
    QSignalSpy changed(&manager, &UndoManager::changed);
    manager.beginUndoGrouping();
    manager.beginUndoGrouping();
    manager.endUndoGrouping();
    manager.endUndoGrouping();
    // The extra end finds no open group, so it changes nothing and is not announced.
    manager.endUndoGrouping(); // without a begin: nothing

    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.changeCount(), 0);
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(changed.count(), 0);
}

// What undoing registers makes one redo step, whatever a command does with groups meanwhile.
TEST(UndoManagerGrouping, GroupingWhileUndoingChangesNothing)
{
    // The command opens and closes a group while it is being undone; "first" and "second" must
    // still make one redo entry.
    UndoManager manager;
    QStringList log;
    manager.registerUndo(std::make_shared<const UndoCommand>(
        [&manager, &log] {
            manager.beginUndoGrouping();
            manager.registerUndo(loggedStep(log, u"first"_s, std::nullopt));
            manager.endUndoGrouping();
            manager.registerUndo(loggedStep(log, u"second"_s, std::nullopt));
        },
        u"Paste"_s, nullptr));
    manager.undo();
    // No group opened during undo is left open afterwards.
    EXPECT_EQ(manager.groupingLevel(), 0);

    // Redo runs what undoing registered, as one step, last registered first.
    manager.redo();
    EXPECT_EQ(log, (QStringList{u"undo second"_s, u"undo first"_s}));
    EXPECT_FALSE(manager.canRedo());
}

} // namespace
