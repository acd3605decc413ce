/*
 * Declares the macro list of the events editor as the EventsTableModel hooks filled for macros,
 * plus one helper that views a row's record as a Macro.
 */
#pragma once

#include "state/EventsTableModel.h"

// The macros of a store, as the events editor lists them.
class MacroTableModel : public EventsTableModel {
    Q_OBJECT

public:
    explicit MacroTableModel(QObject* parent = nullptr);

protected:
    EventsCellTexts::Row cellTexts(const QuorlanObject& record) const override;
    bool isEnabled(const QuorlanObject& record) const override;
    QString searchText(const QuorlanObject& record) const override;
    QStringList columnTitles() const override;
    QString recordType() const override;
    bool storeHolds(const QuorlanObject& record) const override;
    // Gives Enable or Disable rather than one action with a flag, so each gets its own undo name.
    ReactionsAction enableAction(const QuorlanObjectID& id, bool enabled) const override;
    ReactionsAction removeAction(const QuorlanObjectID& id) const override;
    ReactionsAction moveAction(int from, int to) const override;
    ReactionsAction insertNewAction() const override;
    // A key that a menu takes is marked, and says why.
    std::optional<QString> toolTip(const QuorlanObject& record, int column) const override;
    // None when the data holds no macro, which the base treats as a refused drop.
    std::optional<ReactionsAction> insertDroppedAction(const QMimeData& data,
                                                       int row) const override;

private:
    // Callers pass only records taken from this model's rows.
    static const Macro& macro(const QuorlanObject& record);
};
