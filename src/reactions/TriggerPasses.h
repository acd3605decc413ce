#pragma once

#include "reactions/TriggerEffect.h"
#include "reactions/TriggerMatch.h"
#include "reactions/TriggerSnapshot.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The trigger passes over a server line or a typed command: the universal triggers first, then
// the world's, sharing one matched list. A plain value over two immutable snapshots, so the
// session's worker keeps its own copy and swaps in new snapshots as the lists change.
class TriggerPasses {
public:
    struct ServerLine {
        QString text; // empty when the whole line was gagged
        std::vector<TriggerEffect> effects;
    };

    struct TypedCommand {
        bool isSent = true; // sent exactly as typed only when no trigger matched
        std::vector<TriggerEffect> effects;
    };

    TriggerPasses();
    TriggerPasses(std::shared_ptr<const TriggerSnapshot> universal,
                  std::shared_ptr<const TriggerSnapshot> world);

    void setUniversal(std::shared_ptr<const TriggerSnapshot> universal);
    void setWorld(std::shared_ptr<const TriggerSnapshot> world);
    // Asked before each trigger of a server line is tried: once it says stop, the rest of the
    // line's passes are skipped and the line comes back half done, to be dropped.
    void setStopCheck(TriggerSnapshot::StopCheck stop) { m_stop = std::move(stop); }

    ServerLine processServerLine(QString line) const;
    TypedCommand processCommand(const QString& command) const;

    // For each match in order: its reply (when there is one), then its audio cue (unless silent).
    static std::vector<TriggerEffect> effectsOf(const MatchedList& matched);

private:
    QString applyBothPasses(QString text, TrigType direction, MatchedList& matched,
                            const TriggerSnapshot::StopCheck* stop) const;

    std::shared_ptr<const TriggerSnapshot> m_universal;
    std::shared_ptr<const TriggerSnapshot> m_world;
    TriggerSnapshot::StopCheck m_stop;
};
