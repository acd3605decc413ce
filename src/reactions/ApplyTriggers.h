#pragma once

#include "model/TrigType.h"
#include "model/Trigger.h"

#include <QString>

#include <memory>
#include <vector>

// Searches the line for the trigger's pattern and rebuilds it as the trigger says (the line is
// left as it was when nothing matched); refills the trigger's matchedText. Returns whether
// anything matched. Compiles the pattern on every call: repeated matching goes through a
// compiled snapshot.
bool matchTrigger(Trigger& trigger, QString& line);

// The per-line pass over trigger records, for callers that hold the records themselves (the
// session matches against compiled snapshots instead). Rebuilds `line`, appends the triggers
// that matched to `matched` (by identity), and leaves each matched trigger's matchedText as
// its match collected it; the others it tried are left with an empty matchedText. Returns the
// rebuilt line: empty when all of it was gagged.
QString applyTriggers(QString& line, const std::vector<std::shared_ptr<Trigger>>& triggers,
                      TrigType direction, std::vector<std::shared_ptr<Trigger>>& matched);
