#pragma once

#include "reactions/AudioCue.h"

#include <QString>

#include <variant>

// Text for the output: a line (or the start of one) of server text, an echoed command, or one of
// the session's own error messages.
struct PrintText {
    QString text;
    bool isError = false;

    friend bool operator==(const PrintText&, const PrintText&) = default;
};

// A "##dump" command reached the session.
struct DumpOutput {
    friend bool operator==(const DumpOutput&, const DumpOutput&) = default;
};

// What the session's worker hands the main thread, in the order it arose.
using SessionEvent = std::variant<PrintText, DumpOutput, AudioCue>;
