// Times the world picker over 1,000 worlds: opening it until the list is first painted, and the
// wizard's Done until the list has repainted with the new world selected. Prints the median and
// the slowest of each. Run it under a display:
//   tests/gui/run-under-xvfb.sh build/dev/bench/world_picker/world_picker [REPEATS]
#include "app/AppDelegate.h"
#include "model/World.h"
#include "state/AppContext.h"
#include "views/ApplicationWindow.h"
#include "views/worldPicker/WorldPickerViewController.h"
#include "views/worldPicker/WorldWizardViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int worldCount = 1000;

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
                std::fprintf(stderr, "world_picker: the list was never repainted\n");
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

std::vector<std::shared_ptr<World>> namedWorlds(int count)
{
    std::vector<std::shared_ptr<World>> worlds;
    for (int number = 0; number < count; ++number) {
        auto world = std::make_shared<World>();
        world->setName(u"world %1"_s.arg(number));
        world->setHost(u"world%1.example.org"_s.arg(number));
        world->setPort(4000);
        worlds.push_back(world);
    }
    return worlds;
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

void print(const char* what, const Figures& figures)
{
    std::printf("%5d worlds  %-6s median %8.3f ms  max %8.3f ms\n", worldCount, what,
                figures.medianMs, figures.maxMs);
}

double millisSince(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

WorldPickerViewController& pickerOf(ApplicationWindow& window)
{
    auto* picker = qobject_cast<WorldPickerViewController*>(window.centralWidget());
    if (!picker) {
        std::fprintf(stderr, "world_picker: the window is not a world picker\n");
        std::exit(1);
    }
    return *picker;
}

Figures timeOpening(AppDelegate& delegate, int repeats)
{
    std::vector<double> millis;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QElapsedTimer timer;
        timer.start();
        ApplicationWindow& window = delegate.showWorldPicker();
        PaintCounter paints(*pickerOf(window).tableView()->viewport());
        paints.awaitPaintAfter(0);
        millis.push_back(millisSince(timer));
        window.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    return figuresOf(millis);
}

// The wizard is filled in before the clock starts: only Done is timed.
Figures timeDone(AppDelegate& delegate, int repeats)
{
    WorldPickerViewController& picker = pickerOf(delegate.showWorldPicker());
    PaintCounter paints(*picker.tableView()->viewport());
    paints.awaitPaintAfter(0);
    auto& store = delegate.context().worldPickerStore();
    std::vector<double> millis;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        store.dispatch(SelectWorldAction{worldCount / 2});
        WorldWizardViewController* wizard = picker.addWorld();
        QTest::keyClicks(wizard->findChild<QLineEdit*>(u"nameField"_s), u"new %1"_s.arg(repeat));
        QTest::keyClicks(wizard->findChild<QLineEdit*>(u"hostField"_s), u"new.example.org"_s);
        auto* done = wizard->findChild<QPushButton*>(u"doneButton"_s);
        QCoreApplication::processEvents();
        const int before = paints.paints();
        QElapsedTimer timer;
        timer.start();
        done->click();
        paints.awaitPaintAfter(before);
        millis.push_back(millisSince(timer));
    }
    return figuresOf(millis);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 21;
    // Preferences of its own, saved soon after each edit as a player's are.
    QTemporaryDir folder;
    AppDelegate delegate(PreferencesFiles::inFolder(folder.path()));
    delegate.context().worldPickerStore().dispatch(SetWorldsAction{namedWorlds(worldCount)});
    print("open", timeOpening(delegate, repeats));
    print("done", timeDone(delegate, repeats));
    return 0;
}
