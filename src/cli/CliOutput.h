#pragma once

#include <QString>

// The headless client's two voices: results on standard output, one-line failures on standard
// error.
class CliOutput {
public:
    static void print(const QString& line);
    // A line on standard error as it is, without the program's name.
    static void printError(const QString& line);

    // Prints "quorlan-cli: <message>" on standard error and gives the failing exit status.
    static int fail(const QString& message);
};
