// Times the appearance preview of the world settings: from a change to the world being edited (a
// font size typed into the pane, another setting) until a frame of the preview has been drawn
// after it (the sample read again, the style and the sample sent through a fresh pipeline), beside
// the floor of the measure itself. Prints the median and the slowest. Run it under a display:
//   tests/gui/run-under-xvfb.sh build/dev/bench/appearance_preview/appearance_preview [REPEATS]
#include "AwaitOrQuit.h"
#include "model/World.h"
#include "views/OutputView.h"
#include "views/OutputViewController.h"
#include "views/WebEngineEnvironment.h"
#include "views/worldSettings/AppearanceSettingsController.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QWebEnginePage>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Waits until every script sent so far has run and a frame has been drawn after them: the frame
// callback writes into the title, which comes back to the application.
void awaitDrawn(OutputViewController& preview)
{
    static int frames = 0;
    const QString mark = QStringLiteral("drawn %1").arg(++frames);
    bool drawn = false;
    const QMetaObject::Connection watch =
        QObject::connect(preview.outputView().page(), &QWebEnginePage::titleChanged,
                         [&](const QString& title) { drawn = title == mark; });
    preview.runScript(
        QStringLiteral("requestAnimationFrame(function () { document.title = '%1'; });").arg(mark));
    awaitOrQuit([&] { return drawn; }, "a frame");
    QObject::disconnect(watch);
}

template <typename Change>
std::vector<double> timed(OutputViewController& preview, int repeats, Change change)
{
    std::vector<double> millis;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QElapsedTimer timer;
        timer.start();
        change();
        awaitDrawn(preview);
        millis.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    return millis;
}

void print(const char* what, const std::vector<double>& sortedMillis)
{
    std::printf("%-16s to a drawn preview: median %8.3f ms  max %8.3f ms  (%zu times)\n", what,
                sortedMillis[sortedMillis.size() / 2], sortedMillis.back(), sortedMillis.size());
}

} // namespace

int main(int argc, char* argv[])
{
    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 21;

    AppearanceSettingsController pane;
    pane.resize(640, 480);
    const auto world = std::make_shared<World>();
    pane.setRepresentedObject(world);
    pane.show();
    OutputViewController& preview = pane.outputView();
    awaitOrQuit([&] { return preview.outputView().documentLoaded(); }, "the load");
    awaitDrawn(preview);

    auto* size = pane.findChild<QDoubleSpinBox*>(QStringLiteral("fontSize"));
    if (!size) {
        std::fprintf(stderr, "appearance_preview: the pane has no font size\n");
        return 1;
    }
    const auto nothing = [] {};
    const auto echo = [&, on = false]() mutable {
        world->setValueForKey(QStringLiteral("echoCmds"), on = !on);
    };
    const auto fontSize = [&, next = 0]() mutable { size->setValue(10 + ++next % 20); };
    // The measure's own floor: a frame asked for and reported with nothing changed.
    print("nothing changed", timed(preview, repeats, nothing));
    // Any other setting redraws the preview the same way, but leaves Chromium the same glyphs.
    print("echo setting", timed(preview, repeats, echo));
    print("font size", timed(preview, repeats, fontSize));
    return 0;
}
