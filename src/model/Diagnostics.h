#pragma once

#include <QString>

#include <functional>

// The one-line console notes of the readers and converters ("skipping world XML attribute FOO").
// They go to standard output; a test or a tool can take them instead.
class Diagnostics {
public:
    using Handler = std::function<void(const QString& line)>;

    static void print(const QString& line);

    // Installs a handler and returns the previous one; an empty handler restores standard output.
    static Handler setHandler(Handler handler);
};
