// The cost of one trigger list edit from dispatch until the list model a view sits on has caught
// up, at a light set-up and at a heavy player's thousands of triggers. Each edit also runs with
// the store alone (the second argument 0), the floor that the model adds to.
#include "model/Trigger.h"
#include "model/World.h"
#include "state/RecordListModel.h"
#include "worldDocument/Document.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The undo manager closes its steps on the event loop.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "record_list_bench";
    static char* argv[] = {name, nullptr};
    static const QCoreApplication application(argc, argv);
}

const ItemListState<Trigger>& triggerList(const ReactionsState& state)
{
    return state.triggerList;
}

std::shared_ptr<Trigger> namedTrigger(int number)
{
    auto trigger = std::make_shared<Trigger>();
    trigger->setName(u"trigger %1"_s.arg(number));
    return trigger;
}

// A world document with `count` triggers and, when asked, a model following its list.
class TriggerListSetUp {
public:
    TriggerListSetUp(int count, bool withModel)
    {
        ensureApplication();
        auto world = std::make_shared<World>();
        for (int number = 0; number < count; ++number)
            world->triggerMan().objects.push_back(namedTrigger(number));
        document.setWorld(std::move(world));
        if (withModel)
            model.emplace().follow(document.store(), &triggerList);
    }

    Document::ReactionsStore& store() { return document.store(); }
    const std::vector<std::shared_ptr<Trigger>>& triggers()
    {
        return store().state()->triggerList.items;
    }

    // The undo history grows by one command an edit; it is emptied outside the timed part now
    // and then, so that long runs measure the same thing as short ones.
    void trimHistory(benchmark::State& state, std::int64_t iteration)
    {
        if (iteration % 1024 != 1023)
            return;
        state.PauseTiming();
        QCoreApplication::processEvents();
        document.undoManager().removeAllActions();
        state.ResumeTiming();
    }

    Document document;
    std::optional<RecordListModel> model;
};

int triggerCount(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

void insertAtTop(benchmark::State& state)
{
    TriggerListSetUp list(triggerCount(state), state.range(1) != 0);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        auto trigger = namedTrigger(-1);
        const QuorlanObjectID id = trigger->objectID();
        list.store().dispatch(InsertTriggerAction{std::move(trigger), 0, u"New Trigger"_s});
        state.PauseTiming();
        list.store().dispatch(RemoveTriggerAction{id, u"Delete Trigger"_s});
        state.ResumeTiming();
        list.trimHistory(state, iteration++);
    }
}

// A few rows down and back again, as a drag in the middle of a long list.
void moveInTheMiddle(benchmark::State& state)
{
    TriggerListSetUp list(triggerCount(state), state.range(1) != 0);
    const int row = triggerCount(state) / 2;
    std::int64_t iteration = 0;
    for (auto _ : state) {
        if (iteration % 2 == 0)
            list.store().dispatch(MoveTriggerAction{row, row + 4, u"Move Trigger"_s});
        else
            list.store().dispatch(MoveTriggerAction{row + 3, row, u"Move Trigger"_s});
        list.trimHistory(state, iteration++);
    }
}

void removeFromTheMiddle(benchmark::State& state)
{
    TriggerListSetUp list(triggerCount(state), state.range(1) != 0);
    const int row = triggerCount(state) / 2;
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const auto trigger = list.triggers()[static_cast<std::size_t>(row)];
        list.store().dispatch(RemoveTriggerAction{trigger->objectID(), u"Delete Trigger"_s});
        state.PauseTiming();
        list.store().dispatch(InsertTriggerAction{trigger, row, u"New Trigger"_s});
        state.ResumeTiming();
        list.trimHistory(state, iteration++);
    }
}

void renameInTheMiddle(benchmark::State& state)
{
    TriggerListSetUp list(triggerCount(state), state.range(1) != 0);
    const auto id = list.triggers()[static_cast<std::size_t>(triggerCount(state) / 2)]->objectID();
    std::int64_t iteration = 0;
    for (auto _ : state) {
        const QString name = iteration % 2 == 0 ? u"renamed"_s : u"named again"_s;
        list.store().dispatch(TriggerAction::rename(id, name));
        list.trimHistory(state, iteration++);
    }
}

void listSizesWithAndWithoutModel(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"triggers", "model"});
    for (const int count : {100, 7000})
        for (const int withModel : {1, 0})
            benchmark->Args({count, withModel});
    benchmark->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(insertAtTop)->Apply(listSizesWithAndWithoutModel);
BENCHMARK(moveInTheMiddle)->Apply(listSizesWithAndWithoutModel);
BENCHMARK(removeFromTheMiddle)->Apply(listSizesWithAndWithoutModel);
BENCHMARK(renameInTheMiddle)->Apply(listSizesWithAndWithoutModel);
