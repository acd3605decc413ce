// Floods a real session window: the demo server's `flood N` over the loopback, through the
// session's worker with 100 triggers (or more), into the visible output document. Prints how fast
// the lines get into the document (until its last line is the flood's closing line) and the memory
// of the whole application. Given RENAME_MS, the world's events window is open and a trigger is
// renamed that often during the floods, as a player editing while the world talks. Run it under a
// display:
//   tests/gui/run-under-xvfb.sh build/dev/bench/desktop_flood/session_flood [LINES [TRIGGERS
//   [RENAME_MS]]]
#include "AppMemory.h"
#include "AwaitOrQuit.h"
#include "app/DesktopDocument.h"
#include "model/Trigger.h"
#include "model/World.h"
#include "state/ReactionsAction.h"
#include "state/TriggerAction.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "views/WebEngineEnvironment.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"
#include "worldDocument/OpenWorld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A hundred triggers of the usual kinds, none of them on the flood's words, and one that
// restyles a word of every few lines: most lines are searched by all, few are changed. Beyond a
// hundred, plain ones that never match come first.
std::vector<std::shared_ptr<Trigger>> floodTriggers(int count)
{
    std::vector<std::shared_ptr<Trigger>> triggers;
    for (int index = 100; index < count; ++index)
        triggers.push_back(std::make_shared<Trigger>(QStringLiteral("golden lock %1").arg(index),
                                                     std::nullopt, Trigger::Fields{}));
    for (int index = 0; index < 99; ++index) {
        Trigger::Fields fields;
        fields.specifier = index % 3 == 0 ? TrigSpecifier::useRegex : TrigSpecifier::lineContains;
        fields.matching = index % 3 == 2 ? TrigMatching::wholeWord : TrigMatching::exact;
        const QString pattern = index % 3 == 0
                                    ? QStringLiteral("^Zed%1 tells you '(.*)'$").arg(index)
                                    : QStringLiteral("silver key %1").arg(index);
        triggers.push_back(std::make_shared<Trigger>(pattern, std::nullopt, fields));
    }
    Trigger::Fields restyle;
    restyle.specifier = TrigSpecifier::lineContains;
    restyle.matching = TrigMatching::wholeWord;
    restyle.style = TrigTextStyle(TrigFace{TrigFace::bold}, std::nullopt, std::nullopt);
    triggers.push_back(std::make_shared<Trigger>(QStringLiteral("wraith"), std::nullopt, restyle));
    return triggers;
}

// The text of the document's last few lines (the flood's closing line, then the prompt), without
// laying out the rest.
QString lastLines(OutputViewController& output)
{
    std::optional<QString> text;
    output.evaluate(QStringLiteral("(function () {"
                                   "var text = '';"
                                   "var block = document.getElementById('output-lines')"
                                   ".lastElementChild;"
                                   "for (var line = block === null ? null : block.lastElementChild,"
                                   " n = 0; line !== null && n < 3;"
                                   " line = line.previousElementSibling, ++n)"
                                   " text = line.textContent + text;"
                                   "return text;"
                                   "})()"),
                    [&](const QVariant& value) { text = value.toString(); });
    awaitOrQuit([&] { return text.has_value(); }, "the document");
    return text.value_or(QString());
}

double floodSeconds(DesktopDocument& desktop, int lines)
{
    OutputViewController& output = desktop.window().sessionViewController().outputViewController();
    const QString done = QStringLiteral("Flood done: %1 lines.").arg(lines);
    // The last flood's closing line must not end this one.
    desktop.window().clearOutput();
    QElapsedTimer timer;
    timer.start();
    desktop.world().session()->sendCommand(QStringLiteral("flood %1").arg(lines));
    awaitOrQuit(
        [&] {
            QTest::qWait(5);
            return lastLines(output).contains(done);
        },
        "the end of the flood");
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int triggerCount = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100;
    const int renameMs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 0;

    const quint16 port = freePort();
    QProcess server;
    server.start(QStringLiteral(QUORLAN_DEMO_SERVER_PATH),
                 {QStringLiteral("--port"), QString::number(port)});
    awaitOrQuit([&] { return server.waitForReadyRead(100); }, "the demo server");

    auto world = std::make_shared<World>();
    world->setHost(QStringLiteral("127.0.0.1"));
    world->setPort(port);
    world->setFlags(WorldFlags{WorldFlags::ansi});
    auto document = std::make_shared<Document>();
    document->setWorld(world);
    document->setVersion(2);
    document->store().dispatch(SetTriggersAction{floodTriggers(triggerCount)});

    OpenWorld openWorld(document);
    DesktopDocument desktop(openWorld);
    desktop.window().resize(1024, 768);
    desktop.showWindowAndConnect();
    awaitOrQuit(
        [&] { return desktop.world().session()->status() == ConnectionStatus::ConnectComplete; },
        "the connection");
    desktop.world().session()->sendCommand(QStringLiteral("Bencher"));
    desktop.world().session()->sendCommand(QStringLiteral("anything"));
    QTest::qWait(1000);

    QTimer renames;
    int renamed = 0;
    if (renameMs > 0) {
        desktop.window().showWorldEvents();
        QObject::connect(&renames, &QTimer::timeout, [&] {
            const auto& items = document->store().state()->triggerList.items;
            document->store().dispatch(
                TriggerAction::rename(items.front()->objectID(),
                                      QStringLiteral("golden lock renamed %1").arg(++renamed)));
        });
        renames.start(renameMs);
    }

    const double first = floodSeconds(desktop, lines);
    std::printf("first %d lines with %d triggers: %.2f s, %.0f lines/s\n", lines, triggerCount,
                first, lines / first);
    const double second = floodSeconds(desktop, lines);
    std::printf("second %d lines with %d triggers: %.2f s, %.0f lines/s\n", lines, triggerCount,
                second, lines / second);
    if (renameMs > 0)
        std::printf("%d renames, one every %d ms\n", renamed, renameMs);
    AppMemory::print();

    desktop.world().session()->close();
    server.terminate();
    server.waitForFinished();
    return 0;
}
