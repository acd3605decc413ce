/*
 * Tests the undo middleware on a small store whose state is a list of shared, immutable items.
 * Insert and remove actions carry undo names and compute their inverse from a read-only view of
 * the current list; rename has neither. The fixture builds the middleware with a callback that
 * returns whatever m_current points at when an action is dispatched, so a test can swap the
 * manager or set it to null between dispatches. Each test dispatches actions, calls undo and redo
 * on the manager, and checks the list's names, the menu titles and the change count.
 * endEventLoopTurn marks where one undo step ends and the next begins.
 */
#include "state/UndoMiddleware.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "state/NotUndoable.h"
#include "state/Store.h"
#include "state/UndoManager.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Items are held through shared pointers to const, so a test can compare pointers to check that an
// undo brings back the very record it removed, not an equal copy.
struct Item {
    QString name;
};
using ItemPtr = std::shared_ptr<const Item>;

struct ItemList {
    std::vector<ItemPtr> items;
};

// Holds a reference, not a copy, so it must not outlive the ItemList it was built from.
class ItemListContext {
public:
    explicit ItemListContext(const ItemList& state)
        : m_state(state)
    {}

    std::size_t size() const { return m_state.items.size(); }
    // Returns nullptr for an index past the end rather than failing.
    ItemPtr at(std::size_t index) const
    {
        return index < m_state.items.size() ? m_state.items[index] : nullptr;
    }

private:
    const ItemList& m_state;
};

struct ItemAction;

struct InsertItem {
    std::size_t index = 0;
    ItemPtr item;

    QString undoName() const { return u"Insert Item"_s; }
    std::optional<ItemAction> inverse(const ItemListContext& context) const;
};

struct RemoveItem {
    std::size_t index = 0;

    QString undoName() const { return u"Delete Item"_s; }
    std::optional<ItemAction> inverse(const ItemListContext& context) const;
};

// Not undoable: it has neither a name nor an inverse.
struct RenameItem {
    std::size_t index = 0;
    QString name;
};

// Inheriting the variant's constructors lets each alternative convert to ItemAction implicitly,
// which is what allows dispatch(InsertItem{...}) and the brace lists in the tests below.
struct ItemAction
    : std::variant<StoreInit, InsertItem, RemoveItem, RenameItem, NotUndoable<ItemAction>> {
    using variant::variant;
};

// An index equal to the size is an append and is allowed; anything beyond yields nullopt, and the
// middleware then records nothing, as the InsertItem{7} case below checks.
std::optional<ItemAction> InsertItem::inverse(const ItemListContext& context) const
{
    if (index > context.size())
        return std::nullopt;
    return RemoveItem{index};
}

// Captures the item pointer before it is removed, so undoing RemoveItem{1} on axe, bow, cap
// reinserts that same bow at index 1.
std::optional<ItemAction> RemoveItem::inverse(const ItemListContext& context) const
{
    if (index >= context.size())
        return std::nullopt;
    return InsertItem{index, context.at(index)};
}

// Compile-time checks that insert and remove meet the middleware's requirements and that rename,
// lacking undoName and inverse, does not.
static_assert(UndoableAction<InsertItem, ItemAction, ItemListContext>);
static_assert(UndoableAction<RemoveItem, ItemAction, ItemListContext>);
static_assert(!UndoableAction<RenameItem, ItemAction, ItemListContext>);

using ItemStore = Store<ItemList, ItemAction>;

// Replays reach the reducer unwrapped, so it ignores NotUndoable: a replay that got through
// wrapped would change nothing, and the tests would see it.
ItemList reduceItems(const ItemAction& action, const std::optional<ItemList>& state)
{
    // Before initialDispatch the store has no state, so the reducer starts from an empty list; the
    // test on dispatching without a state relies on this.
    ItemList next = state.value_or(ItemList{});
    auto& items = next.items;
    std::visit(
        [&items](const auto& alternative) {
            using T = std::remove_cvref_t<decltype(alternative)>;
            // Out-of-range indexes leave the list unchanged, matching the cases where inverse
            // returns nullopt.
            if constexpr (std::is_same_v<T, InsertItem>) {
                if (alternative.index <= items.size())
                    items.insert(items.begin() + static_cast<std::ptrdiff_t>(alternative.index),
                                 alternative.item);
            } else if constexpr (std::is_same_v<T, RemoveItem>) {
                if (alternative.index < items.size())
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(alternative.index));
            } else if constexpr (std::is_same_v<T, RenameItem>) {
                if (alternative.index < items.size())
                    items[alternative.index] = std::make_shared<const Item>(alternative.name);
            }
        },
        action);
    return next;
}

ItemPtr item(const QString& name)
{
    return std::make_shared<const Item>(name);
}

// A wrapped action still changes the list (the fourth case below expects gem to be added) but is
// never recorded.
ItemAction notUndoable(ItemAction action)
{
    return NotUndoable<ItemAction>{std::make_shared<const ItemAction>(std::move(action))};
}

QStringList names(const ItemStore& store)
{
    QStringList names;
    // With no state yet, the result is an empty list.
    if (store.state()) {
        for (const ItemPtr& listed : store.state()->items)
            names.append(listed->name);
    }
    return names;
}

class UndoMiddleware : public testing::Test {
protected:
    ItemStore::Middleware middleware()
    {
        // The callback reads m_current on every dispatch, not once, which is what lets a test swap
        // or clear the manager.
        return undoMiddleware<ItemList, ItemAction, ItemListContext>([this] { return m_current; });
    }

    UndoManager m_manager;
    UndoManager* m_current = &m_manager;
    // Declared after the manager, so the store is destroyed first.
    ItemStore m_store{reduceItems, {middleware()}};
};

TEST_F(UndoMiddleware, OneChangeAndOneUndoLeaveOnlyARedoEntry)
{
    // Gives the store a state; without it nothing is recorded.
    m_store.initialDispatch();
    m_store.dispatch(InsertItem{0, item(u"sword"_s)});
    ASSERT_EQ(m_manager.undoMenuItemTitle(), u"Undo Insert Item"_s);
    ASSERT_EQ(m_manager.changeCount(), 1);

    m_manager.undo();

    EXPECT_EQ(names(m_store), QStringList());
    EXPECT_FALSE(m_manager.canUndo());
    EXPECT_TRUE(m_manager.canRedo());
    EXPECT_EQ(m_manager.redoMenuItemTitle(), u"Redo Insert Item"_s);
    EXPECT_EQ(m_manager.changeCount(), 0);

    m_manager.redo();

    EXPECT_EQ(names(m_store), QStringList{u"sword"_s});
    EXPECT_FALSE(m_manager.canRedo());
    EXPECT_EQ(m_manager.undoMenuItemTitle(), u"Undo Insert Item"_s);
    EXPECT_EQ(m_manager.changeCount(), 1);

    // The redo recorded one entry (the manager's own), not a second one through the store.
    m_manager.undo();
    EXPECT_FALSE(m_manager.canUndo());
}

TEST_F(UndoMiddleware, UndoRedoChainsBringBackTheSameRecord)
{
    const ItemPtr axe = item(u"axe"_s);
    const ItemPtr bow = item(u"bow"_s);
    const ItemPtr cap = item(u"cap"_s);
    m_store.initialDispatch();
    for (const ItemPtr& listed : {axe, bow, cap})
        m_store.dispatch(notUndoable(InsertItem{m_store.state()->items.size(), listed}));
    ASSERT_FALSE(m_manager.canUndo());

    m_store.dispatch(RemoveItem{1});

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        m_manager.undo();
        ASSERT_EQ(names(m_store), (QStringList{u"axe"_s, u"bow"_s, u"cap"_s}));
        // Holds in every round, so repeated redo and undo keep restoring the original bow pointer.
        EXPECT_EQ(m_store.state()->items[1], bow);
        EXPECT_FALSE(m_manager.canUndo());
        EXPECT_EQ(m_manager.redoMenuItemTitle(), u"Redo Delete Item"_s);
        EXPECT_EQ(m_manager.changeCount(), 0);

        m_manager.redo();
        EXPECT_EQ(names(m_store), (QStringList{u"axe"_s, u"cap"_s}));
        EXPECT_FALSE(m_manager.canRedo());
        EXPECT_EQ(m_manager.undoMenuItemTitle(), u"Undo Delete Item"_s);
        EXPECT_EQ(m_manager.changeCount(), 1);
    }
}

TEST_F(UndoMiddleware, StepsAreUndoneAndRedoneInOrder)
{
    const ItemPtr axe = item(u"axe"_s);
    const ItemPtr bow = item(u"bow"_s);
    m_store.initialDispatch();
    m_store.dispatch(InsertItem{0, axe});
    // Closes the step, so each insert becomes its own undo entry; without this call they would
    // merge, as the next test shows.
    endEventLoopTurn();
    m_store.dispatch(InsertItem{1, bow});
    endEventLoopTurn();
    m_store.dispatch(RemoveItem{0});

    struct Expected {
        QStringList names;
        QString undoTitle;
    };
    // The list ends as [bow]. Undoing the remove gives [axe, bow], undoing the second insert gives
    // [axe], and undoing the first gives []. With nothing left to undo, the title is a bare
    // "Undo".
    const std::vector<Expected> undone = {
        {{u"axe"_s, u"bow"_s}, u"Undo Insert Item"_s},
        {{u"axe"_s}, u"Undo Insert Item"_s},
        {{}, u"Undo"_s},
    };
    for (const Expected& expected : undone) {
        m_manager.undo();
        EXPECT_EQ(names(m_store), expected.names);
        EXPECT_EQ(m_manager.undoMenuItemTitle(), expected.undoTitle);
    }
    for (int step = 0; step < 3; ++step)
        m_manager.redo();

    ASSERT_EQ(names(m_store), QStringList{u"bow"_s});
    EXPECT_EQ(m_store.state()->items[0], bow);
    EXPECT_EQ(m_manager.undoMenuItemTitle(), u"Undo Delete Item"_s);
    m_manager.undo();
    // The undo after three redos still puts back the original axe pointer.
    EXPECT_EQ(m_store.state()->items[0], axe);
}

// One gesture that dispatches several actions (a paste of three items, say) is one step.
TEST_F(UndoMiddleware, ActionsOfOneTurnAreUndoneTogether)
{
    // Trace: [axe], then [axe, bow], [axe, bow, cap] and [bow, cap]. Only the last three are
    // recorded, and they form one step.
    m_store.initialDispatch();
    m_store.dispatch(notUndoable(InsertItem{0, item(u"axe"_s)}));
    m_store.dispatch(InsertItem{1, item(u"bow"_s)});
    m_store.dispatch(InsertItem{2, item(u"cap"_s)});
    m_store.dispatch(RemoveItem{0});
    endEventLoopTurn();
    ASSERT_EQ(names(m_store), (QStringList{u"bow"_s, u"cap"_s}));
    ASSERT_EQ(m_manager.changeCount(), 1);

    // Undo returns to the state before the first recorded action. The redo title takes the name of
    // the last action in the step.
    m_manager.undo();
    EXPECT_EQ(names(m_store), QStringList{u"axe"_s});
    EXPECT_FALSE(m_manager.canUndo());
    EXPECT_EQ(m_manager.redoMenuItemTitle(), u"Redo Delete Item"_s);

    m_manager.redo();
    EXPECT_EQ(names(m_store), (QStringList{u"bow"_s, u"cap"_s}));
    m_manager.undo();
    EXPECT_EQ(names(m_store), QStringList{u"axe"_s});
}

TEST_F(UndoMiddleware, ActionsWithoutAnInverseAreReducedButNotRecorded)
{
    struct Case {
        const char* what;
        ItemAction action;
        QStringList names;
    };
    // Each case starts from [sword]. Rename has no inverse. RemoveItem{4} and InsertItem{7} have
    // inverses that return nullopt. The wrapped insert is reduced but not recorded.
    const std::vector<Case> cases = {
        {"not undoable", RenameItem{0, u"sabre"_s}, {u"sabre"_s}},
        {"removing what is not there", RemoveItem{4}, {u"sword"_s}},
        {"inserting out of range", InsertItem{7, item(u"gem"_s)}, {u"sword"_s}},
        {"wrapped in NotUndoable",
         notUndoable(InsertItem{1, item(u"gem"_s)}),
         {u"sword"_s, u"gem"_s}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // A fresh manager and store per case, so no case sees another's history.
        UndoManager manager;
        ItemStore store(reduceItems, {undoMiddleware<ItemList, ItemAction, ItemListContext>(
                                         [&manager] { return &manager; })});
        store.initialDispatch();
        store.dispatch(notUndoable(InsertItem{0, item(u"sword"_s)}));

        store.dispatch(testCase.action);

        EXPECT_EQ(names(store), testCase.names);
        EXPECT_FALSE(manager.canUndo());
        EXPECT_EQ(manager.changeCount(), 0);
    }
}

TEST_F(UndoMiddleware, NothingIsRecordedBeforeThereIsAState)
{
    // Skips initialDispatch: the reducer still adds the item, but the undo history stays empty.
    m_store.dispatch(InsertItem{0, item(u"sword"_s)});

    EXPECT_EQ(names(m_store), QStringList{u"sword"_s});
    EXPECT_FALSE(m_manager.canUndo());
}

TEST_F(UndoMiddleware, RecordsIntoTheManagerOfTheMomentIfAny)
{
    UndoManager other;
    m_store.initialDispatch();

    // With no manager, the dispatch is still reduced but recorded nowhere.
    m_current = nullptr;
    m_store.dispatch(InsertItem{0, item(u"sword"_s)});
    m_current = &other;
    m_store.dispatch(InsertItem{1, item(u"shield"_s)});

    EXPECT_EQ(names(m_store), (QStringList{u"sword"_s, u"shield"_s}));
    EXPECT_FALSE(m_manager.canUndo());
    EXPECT_EQ(other.changeCount(), 1);
    // Undoing through the other manager removes only shield, the one action it recorded.
    other.undo();
    EXPECT_EQ(names(m_store), QStringList{u"sword"_s});
}

TEST_F(UndoMiddleware, HistoryOutlivingItsStoreDoesNothing)
{
    UndoManager manager;
    {
        // The store lives only in this scope, so the undo and redo calls below run after it is
        // gone.
        ItemStore store(reduceItems, {undoMiddleware<ItemList, ItemAction, ItemListContext>(
                                         [&manager] { return &manager; })});
        store.initialDispatch();
        store.dispatch(InsertItem{0, item(u"sword"_s)});
    }

    manager.undo();
    manager.redo();
    manager.undo();

    // The entry still moves between the undo and redo stacks after its store is gone.
    EXPECT_TRUE(manager.canRedo());
}

} // namespace
