#pragma once

// The speaking rates an engine accepts, in its own units. The units grow with the speed, in
// proportion: twice the value speaks twice as fast.
struct SpeechRateRange {
    double minimum = 0.0;
    double normal = 0.0;
    double maximum = 0.0;

    friend bool operator==(const SpeechRateRange&, const SpeechRateRange&) = default;
};
