#pragma once

#include "state/StoreInit.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Holds one piece of editable state as a plain value. Editors change it only by dispatching
// actions: the middleware sees each action first (the undo middleware records its inverse there),
// the reducer makes the new state, and the subscribers get it.
//
// Everything lives in a shared core that the functions handed out reach through weak references,
// so an undo command that outlives its store (the history of a closed document) does nothing
// instead of touching freed memory. Main thread only.
template <typename State, typename Action>
class Store {
public:
    using Reducer = std::function<State(const Action&, const std::optional<State>&)>;
    using Dispatch = std::function<void(const Action&)>;
    using GetState = std::function<std::optional<State>()>;
    // A middleware is given the store's own dispatch (which runs the whole chain again), a way to
    // read the current state, and the next stage; it returns its own stage.
    using Middleware =
        std::function<Dispatch(Dispatch storeDispatch, GetState getState, Dispatch next)>;
    using SubscriptionId = std::uint64_t;

    explicit Store(Reducer reducer, std::vector<Middleware> middleware = {})
        : m_core(std::make_shared<Core>())
    {
        m_core->reducer = std::move(reducer);
        const std::weak_ptr<Core> weakCore = m_core;
        const Dispatch storeDispatch = [weakCore](const Action& action) {
            if (const auto core = weakCore.lock())
                Core::dispatch(core, action);
        };
        const GetState getState = [weakCore]() -> std::optional<State> {
            if (const auto core = weakCore.lock())
                return core->state;
            return std::nullopt;
        };
        Dispatch chain = [weakCore](const Action& action) {
            if (const auto core = weakCore.lock())
                core->reduceAndDeliver(action);
        };
        for (auto stage = middleware.rbegin(); stage != middleware.rend(); ++stage)
            chain = (*stage)(storeDispatch, getState, std::move(chain));
        m_core->chain = std::move(chain);
    }

    // A subscriber may destroy the store while it is being told of a new state; the dispatch in
    // progress holds the core until it returns and delivers nothing more.
    ~Store() { m_core->close(); }

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void initialDispatch() { dispatch(Action{StoreInit{}}); }

    // Runs the middleware in order, then the reducer, then every subscriber. An action dispatched
    // meanwhile (by a subscriber, say) waits until this one has reached every subscriber, so all
    // of them see the states in the order they were made.
    void dispatch(const Action& action) { Core::dispatch(m_core, action); }

    const std::optional<State>& state() const { return m_core->state; }

    // The subscriber gets what the selector picks out of the state: at once when there is a
    // state, then after every dispatch. When the selection can be compared, one equal to the
    // subscriber's last is not delivered again.
    template <std::invocable<const State&> Selector, typename Subscriber>
    SubscriptionId subscribe(Selector select, Subscriber subscriber)
    {
        const SubscriptionId id = m_core->nextId++;
        const auto subscription = std::make_shared<SelectingSubscription<Selector, Subscriber>>(
            std::move(select), std::move(subscriber));
        m_core->subscriptions.emplace_back(id, subscription);
        if (m_core->state)
            subscription->deliver(*m_core->state);
        return id;
    }

    // The whole state, skipping repeats when states can be compared.
    SubscriptionId subscribe(std::function<void(const State&)> subscriber)
    {
        return subscribe([](const State& state) -> const State& { return state; },
                         std::move(subscriber));
    }

    // Safe from inside a delivery, for the subscriber being called as for any other.
    void unsubscribe(SubscriptionId id)
    {
        auto& subscriptions = m_core->subscriptions;
        const auto found = std::find_if(subscriptions.begin(), subscriptions.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found == subscriptions.end())
            return;
        found->second->active = false;
        subscriptions.erase(found);
    }

private:
    struct Subscription {
        virtual ~Subscription() = default;
        virtual void deliver(const State& state) = 0;
        bool active = true;
    };

    template <typename Selector, typename Subscriber>
    class SelectingSubscription final : public Subscription {
    public:
        using Selected = std::remove_cvref_t<std::invoke_result_t<Selector&, const State&>>;
        static_assert(std::invocable<Subscriber&, const Selected&>,
                      "the subscriber must take what the selector returns");

        SelectingSubscription(Selector select, Subscriber subscriber)
            : m_select(std::move(select))
            , m_subscriber(std::move(subscriber))
        {}

        void deliver(const State& state) override
        {
            if constexpr (std::equality_comparable<Selected>) {
                Selected selected = std::invoke(m_select, state);
                if (m_last && *m_last == selected)
                    return;
                m_last = std::move(selected);
                std::invoke(m_subscriber, std::as_const(*m_last));
            } else {
                std::invoke(m_subscriber, std::invoke(m_select, state));
            }
        }

    private:
        struct Nothing {};
        using Last = std::conditional_t<std::equality_comparable<Selected>, std::optional<Selected>,
                                        Nothing>;

        Selector m_select;
        Subscriber m_subscriber;
        [[no_unique_address]] Last m_last;
    };

    struct Core {
        // Takes its own reference, so that the core outlives a subscriber that destroys the store.
        static void dispatch(std::shared_ptr<Core> core, const Action& action)
        {
            if (core->closed)
                return;
            if (core->dispatching) {
                core->pending.push_back(action);
                return;
            }
            DispatchingScope scope(*core);
            core->chain(action);
            while (!core->pending.empty() && !core->closed) {
                const Action next = std::move(core->pending.front());
                core->pending.pop_front();
                core->chain(next);
            }
        }

        void reduceAndDeliver(const Action& action)
        {
            if (closed)
                return;
            state = reducer(action, state);
            // Copied, so that subscribing and unsubscribing during the delivery leave this round
            // alone; one removed meanwhile (or by closing) is marked inactive and skipped.
            const auto round = subscriptions;
            for (const auto& entry : round) {
                if (entry.second->active)
                    entry.second->deliver(*state);
            }
        }

        void close()
        {
            closed = true;
            pending.clear();
            for (const auto& entry : subscriptions)
                entry.second->active = false;
            subscriptions.clear();
        }

        Reducer reducer;
        Dispatch chain;
        std::optional<State> state;
        std::vector<std::pair<SubscriptionId, std::shared_ptr<Subscription>>> subscriptions;
        SubscriptionId nextId = 1;
        std::deque<Action> pending;
        bool dispatching = false;
        bool closed = false;
    };

    // Leaves the core ready for the next dispatch even when a stage throws; actions queued behind
    // the failed one are dropped with it.
    class DispatchingScope {
    public:
        explicit DispatchingScope(Core& core)
            : m_core(core)
        {
            m_core.dispatching = true;
        }
        ~DispatchingScope()
        {
            m_core.dispatching = false;
            m_core.pending.clear();
        }
        DispatchingScope(const DispatchingScope&) = delete;
        DispatchingScope& operator=(const DispatchingScope&) = delete;

    private:
        Core& m_core;
    };

    std::shared_ptr<Core> m_core;
};
