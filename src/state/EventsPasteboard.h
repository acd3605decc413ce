#pragma once

#include "model/Macro.h"
#include "model/QuorlanObject.h"
#include "model/Trigger.h"

#include <QMimeData>
#include <QString>

#include <memory>
#include <optional>

// What a dragged trigger or macro carries between the events editor's lists: the record's XML
// element, so that another window (or another application) can make a copy, and its row, so
// that its own list can move it. A drop is read back here, and refused when it holds no record
// of the list's kind.
class EventsPasteboard {
public:
    static QString triggerType() { return QStringLiteral("org.quorlan.trigger"); }
    static QString macroType() { return QStringLiteral("org.quorlan.macro"); }
    static QString rowIndexType() { return QStringLiteral("org.quorlan.tableViewIndex"); }

    // A drop holding more is refused unread: no record comes near it, and reading it would hang
    // the window.
    static constexpr qsizetype maximumRecordText = 1024 * 1024;

    // One dragged row, `recordType` being triggerType() or macroType().
    static std::unique_ptr<QMimeData> dragData(const QuorlanObject& record,
                                               const QString& recordType, int row);
    // The record's element as text; empty when it cannot be written.
    static QString recordText(const QuorlanObject& record);

    // The row the drag started from; none when the data has none that reads as a number.
    static std::optional<int> draggedRow(const QMimeData& data);

    // A new record (new identity) made from the dropped element; null when the drop must be
    // refused.
    static std::shared_ptr<Trigger> droppedTrigger(const QMimeData& data);
    static std::shared_ptr<Macro> droppedMacro(const QMimeData& data);

private:
    // The dropped element named `elementName`; an empty selection when there is none.
    static XmlSelection droppedElement(const QMimeData& data, const QString& recordType,
                                       const QString& elementName);
};
