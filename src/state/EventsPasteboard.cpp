/*
 * Packs one record into QMimeData as UTF-8 XML text under its record type, with its row under the
 * row type, and reads both back on a drop. A drop becomes a record only when the data has the
 * list's type, holds at most maximumRecordText bytes, and contains an element with the record's
 * XML name; in every other case the result is null.
 */
#include "state/EventsPasteboard.h"

std::unique_ptr<QMimeData> EventsPasteboard::dragData(const QuorlanObject& record,
                                                      const QString& recordType, int row)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(recordType, recordText(record).toUtf8());
    // The row goes as decimal text, which draggedRow reads back with toInt after trimming.
    data->setData(rowIndexType(), QByteArray::number(row));
    return data;
}

QString EventsPasteboard::recordText(const QuorlanObject& record)
{
    const Result<QString> text = record.toXMLElement().toElementText();
    // A failed write becomes empty text; the drag still carries the row.
    return text ? *text : QString();
}

std::optional<int> EventsPasteboard::draggedRow(const QMimeData& data)
{
    if (!data.hasFormat(rowIndexType()))
        return std::nullopt;
    bool isNumber = false;
    const int row = data.data(rowIndexType()).trimmed().toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return row;
}

XmlSelection EventsPasteboard::droppedElement(const QMimeData& data, const QString& recordType,
                                              const QString& elementName)
{
    if (!data.hasFormat(recordType))
        return {};
    const QByteArray text = data.data(recordType);
    // The size is checked before any parsing, so an oversized drop is never read as XML.
    if (text.size() > maximumRecordText)
        return {};
    return XmlSelection::fromBytes(text).select(elementName);
}

std::shared_ptr<Trigger> EventsPasteboard::droppedTrigger(const QMimeData& data)
{
    const XmlSelection element = droppedElement(data, triggerType(), Trigger::xmlElementName());
    if (element.isEmpty())
        return nullptr;
    auto trigger = std::make_shared<Trigger>();
    trigger->parseXML(element);
    // When the dropped trigger has a style, updateOnOff is run on a copy of it, and that copy is
    // stored back on the trigger.
    if (std::optional<TrigTextStyle> style = trigger->style()) {
        style->updateOnOff();
        trigger->setStyle(std::move(style));
    }
    return trigger;
}

std::shared_ptr<Macro> EventsPasteboard::droppedMacro(const QMimeData& data)
{
    const XmlSelection element = droppedElement(data, macroType(), Macro::xmlElementName());
    if (element.isEmpty())
        return nullptr;
    // The macro gets only what parseXML reads from the element.
    auto macro = std::make_shared<Macro>();
    macro->parseXML(element);
    return macro;
}
