/*
 * Tests worldsReducer, which takes a WorldsAction and the current WorldsState, or none, and
 * returns the next state. It also tests how insert and remove actions undo each other. Helpers
 * build named worlds, read their names back, and make a two-world state with Forest selected.
 */
#include "QtPrinters.h"
#include "state/WorldsAction.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each world is newly made, so every call gives fresh object IDs.
std::vector<std::shared_ptr<World>> worldsNamed(const QStringList& names)
{
    std::vector<std::shared_ptr<World>> worlds;
    for (const QString& name : names) {
        worlds.push_back(std::make_shared<World>());
        worlds.back()->setName(name);
    }
    return worlds;
}

QStringList namesOf(const WorldsState& state)
{
    QStringList names;
    for (const auto& world : state.worldList.items)
        names.append(world->name());
    return names;
}

// Two worlds, the second one selected.
WorldsState twoWorlds()
{
    WorldsState state;
    state.worldList.items = worldsNamed({u"Castle"_s, u"Forest"_s});
    state.worldList.selection = 1;
    return state;
}

// With no prior state the reducer returns an empty WorldsState for any action, even one that sets
// worlds or selects.
TEST(WorldsReducer, FirstDispatchBuildsAnEmptyListWhateverTheAction)
{
    for (const WorldsAction& action :
         {WorldsAction(StoreInit{}), WorldsAction(SetWorldsAction{worldsNamed({u"x"_s})}),
          WorldsAction(SelectWorldAction{0})}) {
        EXPECT_EQ(worldsReducer(action, std::nullopt), WorldsState());
    }
}

// "New World" in the picker: the world goes in where asked, the selection stays, and the step
// is undone by deleting that very world.
TEST(WorldsReducer, InsertsAWorldUndoneByDeletingIt)
{
    // Inserting at index 1 moves Forest to index 2, while the selection stays 1 and so now points
    // at Harbour.
    const WorldsState before = twoWorlds();
    const auto world = std::make_shared<World>();
    world->setName(u"Harbour"_s);
    const InsertWorldAction insert{world, 1, u"New World"_s};

    const WorldsState after = worldsReducer(insert, before);
    EXPECT_EQ(namesOf(after), (QStringList{u"Castle"_s, u"Harbour"_s, u"Forest"_s}));
    EXPECT_EQ(after.worldList.items[1], world);
    EXPECT_EQ(after.worldList.selection, 1);
    EXPECT_EQ(insert.undoName(), u"New World"_s);

    // The inverse is computed from the state before the insert: a RemoveWorldAction keyed by the
    // world's objectID and named "Delete World".
    const auto inverse = insert.inverse(UndoableWorldsStateAdapter{before});
    ASSERT_TRUE(inverse);
    const auto& remove = std::get<RemoveWorldAction>(*inverse);
    EXPECT_EQ(remove.worldID, world->objectID());
    EXPECT_EQ(remove.name, u"Delete World"_s);
    EXPECT_EQ(worldsReducer(*inverse, after), before);

    // ... and deleting it is undone by putting the same world back where it was, as "New World".
    const auto back = remove.inverse(UndoableWorldsStateAdapter{after});
    ASSERT_TRUE(back);
    const auto& reinsert = std::get<InsertWorldAction>(*back);
    EXPECT_EQ(reinsert.world, world);
    EXPECT_EQ(reinsert.index, 1);
    EXPECT_EQ(reinsert.name, u"New World"_s);
}

// The selection index is kept as a number, not matched to a world by name or ID.
TEST(WorldsReducer, SetReplacesTheListAndKeepsTheSelection)
{
    const WorldsState after =
        worldsReducer(SetWorldsAction{worldsNamed({u"A"_s, u"B"_s, u"C"_s})}, twoWorlds());
    EXPECT_EQ(namesOf(after), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(after.worldList.selection, 1);
}

// A nullopt selection clears it and leaves the same shared pointers in the list.
TEST(WorldsReducer, SelectSetsOrClearsOnlyTheSelection)
{
    const WorldsState before = twoWorlds();

    const WorldsState cleared = worldsReducer(SelectWorldAction{std::nullopt}, before);
    EXPECT_FALSE(cleared.worldList.selection);
    EXPECT_EQ(cleared.worldList.items, before.worldList.items);

    EXPECT_EQ(worldsReducer(SelectWorldAction{0}, before).worldList.selection, 0);
}

} // namespace
