#pragma once

#include <QString>

// What a file reader or writer hands back when it gives up: one line for the user or the log.
struct Error {
    QString message;

    friend bool operator==(const Error&, const Error&) = default;
};
