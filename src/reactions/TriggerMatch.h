#pragma once

#include "reactions/CompiledTrigger.h"

#include <QString>

#include <memory>
#include <vector>

// A trigger that matched, with the text its matching attempt collected (what a speaking trigger
// speaks).
struct TriggerMatch {
    std::shared_ptr<const CompiledTrigger> trigger;
    QString matchedText;
};

// The triggers that matched one line or command, in the order they matched: the order of their
// effects. Membership is by the trigger's identity.
using MatchedList = std::vector<TriggerMatch>;
