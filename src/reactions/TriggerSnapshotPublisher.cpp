/*
 * Caches one compiled form per trigger, keyed by the trigger's address, and builds a snapshot only
 * when one is asked for after a change. setTriggers rewires the change notifications and keeps
 * compiled forms only for triggers still listed. An edit erases that trigger's entry, and snapshot
 * compiles just the entries that are missing. markOutdated drops the cached snapshot and signals
 * once between snapshots.
 */
#include "reactions/TriggerSnapshotPublisher.h"

#include <utility>

// The starting snapshot has no triggers, so the first snapshot() compiles nothing and the first
// markOutdated emits.
TriggerSnapshotPublisher::TriggerSnapshotPublisher(QObject* parent)
    : QObject(parent)
    , m_snapshot(std::make_shared<const TriggerSnapshot>())
{}

void TriggerSnapshotPublisher::setTriggers(std::vector<std::shared_ptr<Trigger>> triggers)
{
    // Connections to the old list are cut, so a trigger dropped from the list no longer
    // invalidates snapshots.
    for (const auto& connection : m_connections)
        disconnect(connection);
    m_connections.clear();

    // Compiled triggers that are still in the list are kept.
    std::unordered_map<const Trigger*, std::shared_ptr<const CompiledTrigger>> kept;
    for (const auto& trigger : triggers) {
        if (auto found = m_compiled.find(trigger.get()); found != m_compiled.end())
            kept.insert(*found);
        const Trigger* key = trigger.get();
        m_connections.push_back(
            connect(trigger.get(), &QuorlanObject::propertyChanged, this, [this, key] {
                m_compiled.erase(key);
                markOutdated();
            }));
    }
    m_compiled = std::move(kept);
    m_triggers = std::move(triggers);
    markOutdated();
}

std::shared_ptr<const TriggerSnapshot> TriggerSnapshotPublisher::snapshot()
{
    if (m_snapshot)
        return m_snapshot;
    std::vector<std::shared_ptr<const CompiledTrigger>> compiled;
    compiled.reserve(m_triggers.size());
    for (const auto& trigger : m_triggers) {
        // operator[] inserts an empty entry for a trigger that is new or was edited, and the next
        // lines compile it.
        auto& entry = m_compiled[trigger.get()];
        if (!entry)
            entry = std::make_shared<const CompiledTrigger>(*trigger);
        compiled.push_back(entry);
    }
    m_snapshot = std::make_shared<const TriggerSnapshot>(std::move(compiled));
    return m_snapshot;
}

void TriggerSnapshotPublisher::markOutdated()
{
    if (!m_snapshot)
        return;
    m_snapshot.reset();
    emit snapshotOutdated();
}
