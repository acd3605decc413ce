#pragma once

#include "model/Trigger.h"
#include "reactions/CompiledTrigger.h"
#include "reactions/TriggerSnapshot.h"

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

// Keeps a compiled snapshot of a trigger list current on the main thread. The list is handed
// over whenever it changes; edits to the triggers in it are followed through their change
// notification. Only a trigger that changed is compiled again, and a snapshot is built when
// asked for, so a burst of edits costs one rebuild.
class TriggerSnapshotPublisher : public QObject {
    Q_OBJECT

public:
    explicit TriggerSnapshotPublisher(QObject* parent = nullptr);

    void setTriggers(std::vector<std::shared_ptr<Trigger>> triggers);

    // The snapshot of the list as it is now.
    std::shared_ptr<const TriggerSnapshot> snapshot();

signals:
    // The list or a trigger in it changed since the last snapshot was taken. Emitted once until
    // the next snapshot is taken, so a queued receiver takes one snapshot per burst of edits.
    void snapshotOutdated();

private:
    void markOutdated();

    std::vector<std::shared_ptr<Trigger>> m_triggers;
    std::unordered_map<const Trigger*, std::shared_ptr<const CompiledTrigger>> m_compiled;
    std::vector<QMetaObject::Connection> m_connections;
    std::shared_ptr<const TriggerSnapshot> m_snapshot;
};
