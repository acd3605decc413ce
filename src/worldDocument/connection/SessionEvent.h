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

// The LF of a CR LF whose CR ended a line shown before it (the line was shown when the wait for
// its end ran out). The output has closed that line already: only the log and the plain text
// take the LF, and no trigger sees it.
struct LineEndRest {
    friend bool operator==(const LineEndRest&, const LineEndRest&) = default;
};

// A "##dump" command reached the session.
struct DumpOutput {
    friend bool operator==(const DumpOutput&, const DumpOutput&) = default;
};

// What the session's worker hands the main thread, in the order it arose.
using SessionEvent = std::variant<PrintText, LineEndRest, DumpOutput, AudioCue>;
