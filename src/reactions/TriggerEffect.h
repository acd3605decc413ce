#pragma once

#include "reactions/AudioCue.h"

#include <QString>

#include <variant>

// A reply a matched trigger sends to the server, as if the user had typed it.
struct SendReply {
    QString text;

    friend bool operator==(const SendReply&, const SendReply&) = default;
};

// One thing the session does after a line or command has been matched.
using TriggerEffect = std::variant<SendReply, AudioCue>;
