/*
 * Tests Store, built from a reducer and an optional list of middleware. state() is empty until
 * initialDispatch runs the reducer once with no prior state. Each dispatch passes the action
 * through the middleware in order, then the reducer, then the subscribers. A subscriber takes the
 * whole state, or a selector plus a callback. It is called at once on subscribing and again after
 * each dispatch, except when its selection can be compared and is equal to the last one. The later
 * cases dispatch, subscribe, unsubscribe or destroy the store from inside a delivery, and call a
 * dispatch kept after the store is gone.
 */
#include "state/Store.h"
#include "QtPrinters.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Tally {
    int value = 0;
    QString label;
    // The defaulted == lets subscribers that take the whole state skip deliveries of an equal
    // Tally.
    friend bool operator==(const Tally&, const Tally&) = default;
};

struct Add {
    int amount = 0;
};

struct Rename {
    QString label;
};

// A variant with StoreInit as one alternative. The inherited constructors let Add{5} or
// Rename{...} be passed straight to dispatch.
struct TallyAction : std::variant<StoreInit, Add, Rename> {
    using variant::variant;
};

using TallyStore = Store<Tally, TallyAction>;

// What a selection looks like when it cannot be compared.
struct Reading {
    int value = 0;
};

// Starts from a default Tally when there is no state, as on the initial dispatch. For example, {0,
// "fresh"} with Add{5} gives {5, "fresh"}.
Tally reduceTally(const TallyAction& action, const std::optional<Tally>& state)
{
    Tally next = state.value_or(Tally{});
    std::visit(
        [&next](const auto& alternative) {
            using T = std::remove_cvref_t<decltype(alternative)>;
            if constexpr (std::is_same_v<T, StoreInit>)
                next.label = u"fresh"_s;
            else if constexpr (std::is_same_v<T, Add>)
                next.value += alternative.amount;
            else
                next.label = alternative.label;
        },
        action);
    return next;
}

// Text for the tracing log, such as "add 5".
QString describe(const TallyAction& action)
{
    return std::visit(
        [](const auto& alternative) -> QString {
            using T = std::remove_cvref_t<decltype(alternative)>;
            if constexpr (std::is_same_v<T, StoreInit>)
                return u"init"_s;
            else if constexpr (std::is_same_v<T, Add>)
                return u"add %1"_s.arg(alternative.amount);
            else
                return u"rename "_s + alternative.label;
        },
        action);
}

// Notes each action on its way in and out, with the value it finds before and after the
// stages behind it.
TallyStore::Middleware tracing(const QString& name, QStringList& log)
{
    // The store's own dispatch is ignored. log is held by reference, so it must outlive the store
    // and every dispatch.
    return [name, &log](TallyStore::Dispatch, TallyStore::GetState getState,
                        TallyStore::Dispatch next) -> TallyStore::Dispatch {
        return [name, &log, getState, next](const TallyAction& action) {
            // Reads the state each time it is called, so "in" shows the value before the later
            // stages ran and "out" the value after.
            const auto valueNow = [&getState] {
                const auto state = getState();
                return state ? QString::number(state->value) : u"none"_s;
            };
            log.append(name + u" in: "_s + describe(action) + u" at "_s + valueNow());
            next(action);
            log.append(name + u" out at "_s + valueNow());
        };
    };
}

TEST(Store, HasNoStateUntilTheInitialDispatchBuildsIt)
{
    std::vector<std::optional<Tally>> reducerSaw;
    TallyStore store([&reducerSaw](const TallyAction& action, const std::optional<Tally>& state) {
        // Records the state the reducer was handed, so the test can check that the first call got
        // none.
        reducerSaw.push_back(state);
        return reduceTally(action, state);
    });
    std::vector<Tally> delivered;
    store.subscribe([&delivered](const Tally& tally) { delivered.push_back(tally); });

    // Subscribing before initialDispatch delivers nothing, because there is no state yet.
    EXPECT_FALSE(store.state());
    EXPECT_TRUE(delivered.empty());

    store.initialDispatch();

    ASSERT_EQ(reducerSaw.size(), 1u);
    EXPECT_FALSE(reducerSaw[0]);
    ASSERT_TRUE(store.state());
    EXPECT_EQ(*store.state(), (Tally{0, u"fresh"_s}));
    EXPECT_EQ(delivered, std::vector<Tally>{*store.state()});
}

TEST(Store, RunsMiddlewareInOrderThenTheReducerThenTheSubscribers)
{
    QStringList log;
    TallyStore store(reduceTally, {tracing(u"first"_s, log), tracing(u"second"_s, log)});
    store.initialDispatch();
    store.subscribe([](const Tally& tally) { return tally.value; },
                    [&log](int value) { log.append(u"delivered %1"_s.arg(value)); });
    // Subscribing delivers at once, so that first delivery is cleared before the dispatch under
    // test.
    log.clear();

    store.dispatch(Add{5});

    // Subscribers run inside the innermost stage's call to next, before either middleware logs
    // "out".
    EXPECT_EQ(log, (QStringList{u"first in: add 5 at 0"_s, u"second in: add 5 at 0"_s,
                                u"delivered 5"_s, u"second out at 5"_s, u"first out at 5"_s}));
}

TEST(Store, MiddlewareThatStopsAnActionKeepsItFromTheReducerAndSubscribers)
{
    const TallyStore::Middleware dropRenames = [](TallyStore::Dispatch, TallyStore::GetState,
                                                  TallyStore::Dispatch next) {
        return [next](const TallyAction& action) {
            // Not calling next ends the action there.
            if (!std::holds_alternative<Rename>(action))
                next(action);
        };
    };
    TallyStore store(reduceTally, {dropRenames});
    store.initialDispatch();
    int deliveries = 0;
    store.subscribe([](const Tally& tally) { return Reading{tally.value}; },
                    [&deliveries](const Reading&) { ++deliveries; });

    store.dispatch(Rename{u"ignored"_s});

    EXPECT_EQ(store.state()->label, u"fresh"_s);
    // Reading cannot be compared, so it would be delivered after any dispatch that went through.
    // One delivery shows the dropped action notified no one.
    EXPECT_EQ(deliveries, 1); // only the one on subscribing
}

TEST(Store, DeliversSelectionsAtOnceAndAfterEachDispatchSkippingEqualOnes)
{
    TallyStore store(reduceTally);
    store.initialDispatch();
    std::vector<int> comparable;
    std::vector<int> incomparable;
    std::vector<QString> wholeLabels;
    store.subscribe([](const Tally& tally) { return tally.value; },
                    [&comparable](int value) { comparable.push_back(value); });
    store.subscribe(
        [](const Tally& tally) { return Reading{tally.value}; },
        [&incomparable](const Reading& reading) { incomparable.push_back(reading.value); });
    store.subscribe([&wholeLabels](const Tally& tally) { wholeLabels.push_back(tally.label); });

    store.dispatch(Add{1});
    store.dispatch(Rename{u"named"_s});
    store.dispatch(Add{0});
    store.dispatch(Rename{u"named"_s});
    store.dispatch(Add{2});

    // After the first 0, Add 1 gives 1. Both Renames and Add 0 leave the value at 1 and are
    // skipped, and Add 2 gives 3.
    EXPECT_EQ(comparable, (std::vector<int>{0, 1, 3}));
    // An incomparable selection is delivered once on subscribing and after each of the five
    // dispatches.
    EXPECT_EQ(incomparable, (std::vector<int>{0, 1, 1, 1, 1, 3}));
    // A whole state compares as a whole: a change of value alone is delivered too.
    EXPECT_EQ(wholeLabels, (std::vector<QString>{u"fresh"_s, u"fresh"_s, u"named"_s, u"named"_s}));
}

TEST(Store, SelectorMayHandOutAReferenceIntoTheState)
{
    TallyStore store(reduceTally);
    store.initialDispatch();
    QStringList seen;
    // The selector returns a reference, and the label it refers to is what gets compared: Add 1
    // leaves "fresh" unchanged and is skipped.
    store.subscribe([](const Tally& tally) -> const QString& { return tally.label; },
                    [&seen](const QString& label) { seen.append(label); });

    store.dispatch(Add{1});
    store.dispatch(Rename{u"x"_s});

    EXPECT_EQ(seen, (QStringList{u"fresh"_s, u"x"_s}));
}

TEST(Store, StopsDeliveringOnUnsubscribe)
{
    TallyStore store(reduceTally);
    store.initialDispatch();
    std::vector<int> seen;
    const auto id = store.subscribe([](const Tally& tally) { return tally.value; },
                                    [&seen](int value) { seen.push_back(value); });

    store.dispatch(Add{1});
    store.unsubscribe(id);
    store.dispatch(Add{1});
    store.unsubscribe(id); // a second time does nothing

    // 0 on subscribing, 1 from the first Add, and nothing after unsubscribing.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(Store, UnsubscribingDuringADeliveryTakesEffectAtOnce)
{
    TallyStore store(reduceTally);
    store.initialDispatch();
    QStringList log;
    TallyStore::SubscriptionId early = 0;
    // self is set only once subscribe returns, but the immediate delivery of 0 never reads it.
    TallyStore::SubscriptionId self = 0;
    TallyStore::SubscriptionId late = 0;
    const auto note = [&log](const char* who) {
        return [&log, who](int value) {
            log.append(QString::fromLatin1(who) + u' ' + QString::number(value));
        };
    };
    early = store.subscribe([](const Tally& tally) { return tally.value; }, note("early"));
    // Unsubscribes itself, the one before it and the one after it, then still uses what it
    // captured: the subscription must stay alive until the call returns.
    auto counter = std::make_shared<int>(0);
    self = store.subscribe([](const Tally& tally) { return tally.value; },
                           [&, counter](int value) {
                               if (value == 1) {
                                   store.unsubscribe(self);
                                   store.unsubscribe(early);
                                   store.unsubscribe(late);
                               }
                               ++*counter;
                               log.append(u"self %1"_s.arg(value));
                           });
    late = store.subscribe([](const Tally& tally) { return tally.value; }, note("late"));
    log.clear();

    store.dispatch(Add{1});
    store.dispatch(Add{1});

    // late was removed during the same round before its turn, so "late 1" is missing, and the
    // second dispatch reaches no one.
    EXPECT_EQ(log, (QStringList{u"early 1"_s, u"self 1"_s}));
    // Called with 0 on subscribing and with 1, the call in which it unsubscribed itself.
    EXPECT_EQ(*counter, 2);
}

TEST(Store, SubscriberAddedDuringADeliveryGetsEachStateOnce)
{
    TallyStore store(reduceTally);
    store.initialDispatch();
    std::vector<int> joined;
    bool subscribed = false;
    store.subscribe([](const Tally& tally) { return Reading{tally.value}; },
                    [&](const Reading& reading) {
                        if (reading.value != 1 || subscribed)
                            return;
                        subscribed = true;
                        // Added while 1 is being delivered. It must get 1 once, on subscribing,
                        // and not again in the round under way.
                        store.subscribe([](const Tally& tally) { return Reading{tally.value}; },
                                        [&joined](const Reading& joinedReading) {
                                            joined.push_back(joinedReading.value);
                                        });
                    });

    store.dispatch(Add{1});
    store.dispatch(Add{1});

    // Reading cannot be compared, so a second delivery of 1 would show up here.
    EXPECT_EQ(joined, (std::vector<int>{1, 2}));
}

TEST(Store, ActionDispatchedByASubscriberWaitsUntilEverySubscriberHasTheCurrentState)
{
    QStringList log;
    TallyStore store(reduceTally, {tracing(u"trace"_s, log)});
    store.initialDispatch();
    store.subscribe([](const Tally& tally) { return tally.value; },
                    [&store](int value) {
                        if (value == 1)
                            store.dispatch(Add{10});
                    });
    std::vector<int> seenLater;
    store.subscribe([](const Tally& tally) { return tally.value; },
                    [&seenLater](int value) { seenLater.push_back(value); });
    log.clear();

    store.dispatch(Add{1});

    // The later subscriber still gets 1 before 11, so the nested action waits until the current
    // round is done.
    EXPECT_EQ(seenLater, (std::vector<int>{0, 1, 11}));
    EXPECT_EQ(store.state()->value, 11);
    // The second action enters the chain only after the first has left it.
    EXPECT_EQ(log, (QStringList{u"trace in: add 1 at 0"_s, u"trace out at 1"_s,
                                u"trace in: add 10 at 1"_s, u"trace out at 11"_s}));
}

TEST(Store, DispatchKeptByMiddlewareIsHarmlessOnceTheStoreIsGone)
{
    TallyStore::Dispatch keptDispatch;
    TallyStore::GetState keptGetState;
    const TallyStore::Middleware keeper = [&](TallyStore::Dispatch storeDispatch,
                                              TallyStore::GetState getState,
                                              TallyStore::Dispatch next) {
        // Keeps the store's own dispatch and getState beyond the store's lifetime.
        keptDispatch = storeDispatch;
        keptGetState = getState;
        return next;
    };
    int deliveries = 0;
    {
        TallyStore store(reduceTally, {keeper});
        store.initialDispatch();
        store.subscribe([&deliveries](const Tally&) { ++deliveries; });

        // Goes through the whole chain: middleware, reducer and subscribers.
        keptDispatch(Add{3}); // runs the whole chain while the store lives
        EXPECT_EQ(store.state()->value, 3);
        EXPECT_EQ(keptGetState()->value, 3);
    }

    // The store is gone: this call does nothing, getState gives no state, and no delivery is
    // added.
    keptDispatch(Add{1});

    EXPECT_FALSE(keptGetState());
    // One delivery on subscribing and one from Add 3.
    EXPECT_EQ(deliveries, 2);
}

TEST(Store, SubscriberMayDestroyTheStoreDuringADelivery)
{
    auto store = std::make_unique<TallyStore>(reduceTally);
    store->initialDispatch();
    std::vector<int> seenBefore;
    std::vector<int> seenAfter;
    store->subscribe([](const Tally& tally) { return tally.value; },
                     [&seenBefore](int value) { seenBefore.push_back(value); });
    store->subscribe([](const Tally& tally) { return tally.value; },
                     [&store](int value) {
                         if (value != 1)
                             return;
                         // Queued behind the current delivery, so it is never reduced once the
                         // store is reset.
                         store->dispatch(Add{1}); // queued, then dropped with the store
                         // The store is destroyed in the middle of a delivery.
                         store.reset();
                     });
    store->subscribe([](const Tally& tally) { return tally.value; },
                     [&seenAfter](int value) { seenAfter.push_back(value); });

    store->dispatch(Add{1});

    EXPECT_FALSE(store);
    EXPECT_EQ(seenBefore, (std::vector<int>{0, 1}));
    // The third subscriber got 0 on subscribing but never 1, because delivery stopped with the
    // store.
    EXPECT_EQ(seenAfter, (std::vector<int>{0}));
}

} // namespace
