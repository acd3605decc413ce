#include "model/Diagnostics.h"

#include "model/ConsoleWriter.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Long enough for a console that reads to take the lines, short enough that quitting never
// hangs on one that does not.
constexpr std::chrono::milliseconds longestWaitForTheConsole(250);

struct Kind {
    QString text;
    std::int64_t repeats = 0;
};

struct DiagnosticsState {
    std::mutex mutex;
    Diagnostics::Handler handler;
    std::shared_ptr<ConsoleWriter> console;
    // Few kinds exist, so a list searched in order finds one without building a key.
    std::vector<Kind> said;
    std::int64_t droppedReported = 0;

    ConsoleWriter& currentConsole() const
    {
        return console ? *console : *ConsoleWriter::standardOutput();
    }

    // Whether the kind is said for the first time since the last report; counts it otherwise.
    bool isNew(QStringView kind)
    {
        for (Kind& known : said) {
            if (known.text == kind) {
                ++known.repeats;
                return false;
            }
        }
        said.push_back({kind.toString()});
        return true;
    }
};

DiagnosticsState& state()
{
    static DiagnosticsState diagnostics;
    return diagnostics;
}

QString lineOf(QStringView kind, QStringView detail)
{
    QString line;
    line.reserve(kind.size() + detail.size());
    return line.append(kind).append(detail);
}

QByteArray consoleLine(const QString& text)
{
    return text.toUtf8() + '\n';
}

} // namespace

void Diagnostics::print(QStringView kind, QStringView detail)
{
    DiagnosticsState& diagnostics = state();
    std::scoped_lock lock(diagnostics.mutex);
    if (diagnostics.handler) {
        diagnostics.handler(lineOf(kind, detail));
        return;
    }
    if (diagnostics.isNew(kind))
        diagnostics.currentConsole().write(consoleLine(lineOf(kind, detail)));
}

Diagnostics::Handler Diagnostics::setHandler(Handler handler)
{
    std::scoped_lock lock(state().mutex);
    return std::exchange(state().handler, std::move(handler));
}

std::shared_ptr<ConsoleWriter> Diagnostics::setConsole(std::shared_ptr<ConsoleWriter> console)
{
    std::scoped_lock lock(state().mutex);
    state().droppedReported = 0;
    return std::exchange(state().console, std::move(console));
}

void Diagnostics::reportRepeats()
{
    DiagnosticsState& diagnostics = state();
    std::shared_ptr<ConsoleWriter> console;
    {
        std::scoped_lock lock(diagnostics.mutex);
        console = diagnostics.console ? diagnostics.console : ConsoleWriter::standardOutput();
        for (const Kind& kind : std::exchange(diagnostics.said, {})) {
            if (kind.repeats > 0)
                console->write(consoleLine(QStringLiteral("%1 … (repeated %2 times)")
                                               .arg(kind.text.trimmed())
                                               .arg(kind.repeats)));
        }
        const std::int64_t dropped = console->droppedCount();
        if (dropped > diagnostics.droppedReported) {
            console->write(consoleLine(
                QStringLiteral("… (%1 console lines lost: the console did not take them)")
                    .arg(dropped - diagnostics.droppedReported)));
            diagnostics.droppedReported = dropped;
        }
    }
    console->waitUntilWritten(longestWaitForTheConsole);
}
