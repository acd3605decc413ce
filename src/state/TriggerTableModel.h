/*
 * Adapts the shared events table to a store's trigger list by overriding its hooks for reading a
 * trigger row and for building the actions that change the list.
 */
#pragma once

#include "state/EventsTableModel.h"

// The triggers of a store, as the events editor lists them.
class TriggerTableModel : public EventsTableModel {
    Q_OBJECT

public:
    // No state of its own; everything comes from the base class and the hooks below.
    explicit TriggerTableModel(QObject* parent = nullptr);

protected:
    // These three read row content from the record, which must be a Trigger.
    EventsCellTexts::Row cellTexts(const QuorlanObject& record) const override;
    bool isEnabled(const QuorlanObject& record) const override;
    QString searchText(const QuorlanObject& record) const override;
    QStringList columnTitles() const override;
    QString recordType() const override;
    // Confirms that a record belongs to the store's trigger list.
    bool storeHolds(const QuorlanObject& record) const override;
    // These build actions that change the store's trigger list.
    ReactionsAction enableAction(const QuorlanObjectID& id, bool enabled) const override;
    ReactionsAction removeAction(const QuorlanObjectID& id) const override;
    ReactionsAction moveAction(int from, int to) const override;
    ReactionsAction insertNewAction() const override;
    // Returns nothing when the data holds no trigger.
    std::optional<ReactionsAction> insertDroppedAction(const QMimeData& data,
                                                       int row) const override;

private:
    // Casts a record to Trigger without checking.
    static const Trigger& trigger(const QuorlanObject& record);
};
