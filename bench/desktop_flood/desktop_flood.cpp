// Floods the desktop output pane through the real pipeline and prints how fast lines get into the
// document, the peak memory of the whole application with its web engine processes, and how long
// one line takes to be drawn into a full scrollback. Run it under a display:
//   tests/gui/run-under-xvfb.sh build/dev/bench/desktop_flood/desktop_flood [LINES]
#include "AppMemory.h"
#include "AwaitOrQuit.h"
#include "model/World.h"
#include "output/OutputPipeline.h"
#include "views/OutputView.h"
#include "views/OutputViewController.h"
#include "views/WebEngineEnvironment.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QWebEnginePage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

QString floodLine(int number)
{
    return QStringLiteral("\x1b[1;3%1mline %2\x1b[0m: the quick brown \x1b[32mfox\x1b[0m jumps "
                          "over the \x1b[4;35mlazy dog\x1b[0m, again and again\r\n")
        .arg(number % 7 + 1)
        .arg(number);
}

// Waits until every edit given so far is in the document.
int documentLines(OutputViewController& controller)
{
    std::optional<int> lines;
    controller.evaluate(QStringLiteral("quorlanOutput.lineCount()"),
                        [&](const QVariant& value) { lines = value.toInt(); });
    awaitOrQuit([&] { return lines.has_value(); }, "the document");
    return lines.value_or(-1);
}

// One chunk a line, as a server writing line by line sends them; events are let in between
// slices as the network would.
double floodSeconds(OutputPipeline& pipeline, OutputViewController& controller, int first,
                    int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int line = first; line < first + count; ++line) {
        pipeline.output(floodLine(line));
        if (line % 200 == 0)
            QCoreApplication::processEvents();
    }
    documentLines(controller);
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

struct Latency {
    double toFrame = 0;  // given until the frame with the line began (the wall clock of both)
    double reported = 0; // given until the frame's report reached the application
};

// From giving a chunk to the first animation frame after the line is in the document. The frame
// callback writes the wall clock into the title, so `toFrame` does not count the way back.
std::vector<Latency> oneLineLatencies(OutputPipeline& pipeline, OutputViewController& controller,
                                      int times)
{
    QWebEnginePage* page = controller.outputView().page();
    std::vector<Latency> latencies;
    for (int time = 0; time < times; ++time) {
        documentLines(controller);
        QTest::qWait(50);
        const QString mark = QStringLiteral("painted %1 ").arg(time);
        std::optional<qint64> frameAt;
        const QMetaObject::Connection watch =
            QObject::connect(page, &QWebEnginePage::titleChanged, [&](const QString& title) {
                if (title.startsWith(mark))
                    frameAt = title.mid(mark.size()).toLongLong();
            });
        QElapsedTimer timer;
        timer.start();
        const qint64 givenAt = QDateTime::currentMSecsSinceEpoch();
        pipeline.output(QStringLiteral("\x1b[33mone line %1\x1b[0m\r\n").arg(time));
        controller.runScript(QStringLiteral("requestAnimationFrame(function () {"
                                            " document.title = '%1' + Date.now(); });")
                                 .arg(mark));
        awaitOrQuit([&] { return frameAt.has_value(); }, "a frame");
        latencies.push_back({static_cast<double>(*frameAt - givenAt),
                             static_cast<double>(timer.nsecsElapsed()) / 1e6});
        QObject::disconnect(watch);
    }
    return latencies;
}

std::pair<double, double> medianAndMost(const std::vector<Latency>& latencies,
                                        double Latency::*field)
{
    std::vector<double> values;
    for (const Latency& latency : latencies)
        values.push_back(latency.*field);
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

void printLatencies(const char* what, const std::vector<Latency>& latencies)
{
    const auto [toFrame, toFrameMost] = medianAndMost(latencies, &Latency::toFrame);
    const auto [reported, reportedMost] = medianAndMost(latencies, &Latency::reported);
    std::printf("one line into %s: given to its frame %.0f ms (max %.0f), to the frame's report "
                "back %.1f ms (max %.1f)\n",
                what, toFrame, toFrameMost, reported, reportedMost);
}

} // namespace

int main(int argc, char* argv[])
{
    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    OutputViewController controller;
    controller.resize(1024, 768);
    controller.show();
    awaitOrQuit([&] { return controller.outputView().documentLoaded(); }, "the load");
    OutputPipeline pipeline(controller);
    pipeline.setStyle(World());
    documentLines(controller);

    printLatencies("an empty document", oneLineLatencies(pipeline, controller, 11));

    const double first = floodSeconds(pipeline, controller, 0, lines);
    std::printf("first %d lines: %.2f s, %.0f lines/s\n", lines, first, lines / first);
    const double second = floodSeconds(pipeline, controller, lines, lines);
    std::printf("second %d lines: %.2f s, %.0f lines/s\n", lines, second, lines / second);
    std::printf("lines in the document: %d\n", documentLines(controller));
    AppMemory::print();

    printLatencies("a full scrollback", oneLineLatencies(pipeline, controller, 21));
    return 0;
}
