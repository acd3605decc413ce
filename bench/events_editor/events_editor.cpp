// Times the universal events window at 100 and 7,000 triggers: opening it until the list is first
// painted, then New, Delete, Move and a rename from the dispatch until the list has repainted, and
// one keystroke in the filter field until the filtered list has repainted. Prints the median and
// the slowest of each. Run it under a display:
//   tests/gui/run-under-xvfb.sh build/dev/bench/events_editor/events_editor [REPEATS]
#include "app/AppDelegate.h"
#include "model/Trigger.h"
#include "state/AppContext.h"
#include "views/ApplicationWindow.h"
#include "views/eventsWindow/EventsSplitViewController.h"
#include "views/eventsWindow/EventsViewController.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Counts the paints of a widget, so a measure can end at the first paint after its step.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget)
        : m_widget(widget)
    {
        widget.installEventFilter(this);
    }
    int paints() const { return m_paints; }

    // Until the next paint of the widget; gives up loudly after ten seconds.
    void awaitPaintAfter(int paints) const
    {
        QElapsedTimer patience;
        patience.start();
        while (m_paints == paints) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (patience.elapsed() > 10000) {
                std::fprintf(stderr, "events_editor: the list was never repainted\n");
                std::exit(1);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget& m_widget;
    int m_paints = 0;
};

std::vector<std::shared_ptr<Trigger>> namedTriggers(int count)
{
    std::vector<std::shared_ptr<Trigger>> triggers;
    for (int number = 0; number < count; ++number) {
        auto trigger = std::make_shared<Trigger>();
        trigger->setName(u"trigger %1"_s.arg(number));
        triggers.push_back(trigger);
    }
    return triggers;
}

struct Figures {
    double medianMs;
    double maxMs;
};

Figures figuresOf(std::vector<double> millis)
{
    std::sort(millis.begin(), millis.end());
    return {millis[millis.size() / 2], millis.back()};
}

void print(int triggers, const char* what, const Figures& figures)
{
    std::printf("%5d triggers  %-8s median %8.3f ms  max %8.3f ms\n", triggers, what,
                figures.medianMs, figures.maxMs);
}

// From the step until the list has repainted, `repeats` times.
Figures timeSteps(const PaintCounter& paints, int repeats, const std::function<void(int)>& step)
{
    std::vector<double> millis;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QCoreApplication::processEvents();
        const int before = paints.paints();
        QElapsedTimer timer;
        timer.start();
        step(repeat);
        paints.awaitPaintAfter(before);
        millis.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return figuresOf(millis);
}

void measure(int triggers, int repeats)
{
    // Preferences of its own, saved soon after each edit as a player's are.
    QTemporaryDir folder;
    AppDelegate delegate(PreferencesFiles::inFolder(folder.path()));
    ReactionsStore& store = delegate.context().universalReactionsStore();
    store.dispatch(SetTriggersAction{namedTriggers(triggers)});
    store.dispatch(SelectTriggerAction{0});

    QElapsedTimer opening;
    opening.start();
    ApplicationWindow& window = delegate.showUniversalEvents();
    auto& content = *qobject_cast<EventsSplitViewController*>(window.centralWidget());
    auto* list = qobject_cast<QAbstractItemView*>(content.eventsViewController().listFocusWidget());
    PaintCounter paints(*list->viewport());
    paints.awaitPaintAfter(0);
    print(triggers, "open", {opening.nsecsElapsed() / 1e6, opening.nsecsElapsed() / 1e6});
    QTest::qWait(200);

    const auto items = [&] { return store.state()->triggerList.items; };
    print(triggers, "new", timeSteps(paints, repeats, [&](int) {
              store.dispatch(InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});
          }));
    print(triggers, "delete", timeSteps(paints, repeats, [&](int) {
              store.dispatch(RemoveTriggerAction{items().front()->objectID(), u"Delete Trigger"_s});
          }));
    print(triggers, "move", timeSteps(paints, repeats, [&](int) {
              store.dispatch(MoveTriggerAction{0, 2, u"Move Trigger"_s}); // the first two swap
          }));
    print(triggers, "rename", timeSteps(paints, repeats, [&](int repeat) {
              store.dispatch(
                  TriggerAction::rename(items().front()->objectID(), u"renamed %1"_s.arg(repeat)));
          }));

    auto* filter = list->parentWidget()->findChild<QLineEdit*>(u"filterField"_s);
    if (!filter) {
        std::fprintf(stderr, "events_editor: the list has no filter field\n");
        std::exit(1);
    }
    filter->setFocus();
    print(triggers, "filter", timeSteps(paints, repeats, [&](int repeat) {
              if (repeat % 2 == 0)
                  QTest::keyClick(filter, Qt::Key_9);
              else
                  QTest::keyClick(filter, Qt::Key_Backspace);
          }));
    window.close();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 41;
    for (const int triggers : {100, 7000})
        measure(triggers, repeats);
    return 0;
}
