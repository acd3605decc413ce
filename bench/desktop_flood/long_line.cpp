// Shows one huge line, as a hostile world sends it, through the real pipeline in an output pane on
// screen: MIB mebibytes of two letters after every colour change ("ESC[31mab ESC[32mcd ..."),
// without a line end, then the line end. Prints the time until the line is in the document and
// drawn, and the peak memory of the whole application. Run it under a display:
//   tests/gui/run-under-xvfb.sh build/dev/bench/desktop_flood/long_line [MIB] [CHUNK]
// CHUNK is the size of the chunks the line arrives in, in characters; 0 (the default) gives it in
// one chunk, as a session hands over a line held whole for its triggers.
#include "AppMemory.h"
#include "AwaitOrQuit.h"
#include "model/World.h"
#include "output/OutputPipeline.h"
#include "views/OutputView.h"
#include "views/OutputViewController.h"
#include "views/WebEngineEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWebEnginePage>

#include <cstdio>
#include <optional>

namespace {

// Colour changes with two letters each until the text is `characters` long.
QString colourfulLine(qsizetype characters)
{
    QString line;
    line.reserve(characters + 16);
    for (qsizetype change = 0; line.size() < characters; ++change) {
        line += u"\x1b[3";
        line += QChar(static_cast<char16_t>(u'1' + change % 7));
        line += u'm';
        line += QChar(static_cast<char16_t>(u'a' + change % 26));
        line += QChar(static_cast<char16_t>(u'a' + (change + 1) % 26));
    }
    return line;
}

void giveLine(OutputPipeline& pipeline, const QString& line, qsizetype chunk)
{
    if (chunk <= 0) {
        pipeline.output(line);
    } else {
        for (qsizetype at = 0; at < line.size(); at += chunk) {
            pipeline.output(line.mid(at, chunk));
            QCoreApplication::processEvents();
        }
    }
    pipeline.output(QStringLiteral("\r\n"));
}

// Waits until every edit given so far is in the document and a frame has drawn it: the frame
// callback writes into the title, which comes back to the application.
void awaitDrawn(OutputViewController& controller)
{
    std::optional<int> lines;
    controller.evaluate(QStringLiteral("document.scrollingElement.scrollHeight,"
                                       " quorlanOutput.lineCount()"),
                        [&](const QVariant& value) { lines = value.toInt(); });
    awaitOrQuit([&] { return lines.has_value(); }, "the document");
    // A title that differs from the last one, or no change would be reported.
    static int frames = 0;
    const QString mark = QStringLiteral("drawn %1").arg(++frames);
    bool drawn = false;
    QWebEnginePage* page = controller.outputView().page();
    const QMetaObject::Connection watch = QObject::connect(
        page, &QWebEnginePage::titleChanged, [&](const QString& title) { drawn = title == mark; });
    controller.runScript(
        QStringLiteral("requestAnimationFrame(function () { document.title = '%1'; });").arg(mark));
    awaitOrQuit([&] { return drawn; }, "a frame");
    QObject::disconnect(watch);
    std::printf("lines in the document: %d\n", *lines);
}

} // namespace

int main(int argc, char* argv[])
{
    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    const double mebibytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 26.0;
    const qsizetype chunk = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : 0;

    OutputViewController controller;
    controller.resize(1024, 768);
    controller.show();
    awaitOrQuit([&] { return controller.outputView().documentLoaded(); }, "the load");
    OutputPipeline pipeline(controller);
    pipeline.setStyle(World());
    awaitDrawn(controller);
    AppMemory::print();

    const QString line = colourfulLine(static_cast<qsizetype>(mebibytes * 1024 * 1024));
    std::printf("one line of %lld characters with %lld colour changes, %s\n",
                static_cast<long long>(line.size()), static_cast<long long>(line.count(u'\x1b')),
                chunk > 0 ? qPrintable(QStringLiteral("in chunks of %1").arg(chunk))
                          : "in one chunk");
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    giveLine(pipeline, line, chunk);
    const double given = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    awaitDrawn(controller);
    const double shown = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("given in %.2f s, in the document and drawn after %.2f s\n", given, shown);
    AppMemory::print();
    return 0;
}
