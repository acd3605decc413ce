#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

class ConsoleWriter;

// The one-line console notes of the readers and converters ("skipping world XML attribute FOO").
// A note is its kind, the fixed text, followed by its detail, the part that varies. On the console
// each kind is said once; its repeats are only counted, and reportRepeats() tells how many there
// were, so a server that floods the converter with sequences it skips cannot flood the console.
// The console is written from a thread of its own and never waits for its reader. A test or a
// tool can take every line instead. Callable from any thread.
class Diagnostics {
public:
    using Handler = std::function<void(const QString& line)>;

    static void print(QStringView kind, QStringView detail = {});

    // Installs a handler, which gets every line, repeats too, and returns the previous one; an
    // empty handler restores the console.
    static Handler setHandler(Handler handler);

    // Where the console's lines go, standard output when null; returns the previous one.
    static std::shared_ptr<ConsoleWriter> setConsole(std::shared_ptr<ConsoleWriter> console);

    // Says how often each kind was repeated since it was first said ("ignoring SGR code …
    // (repeated 12345 times)") and starts afresh, so every kind is said again; then waits a
    // moment, never long, for the console to take the lines. Called when a run ends.
    static void reportRepeats();
};
