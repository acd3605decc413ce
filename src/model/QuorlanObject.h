#pragma once

#include "model/QuorlanObjectID.h"
#include "model/XmlElement.h"
#include "model/XmlSelection.h"

#include <QObject>
#include <QString>

#include <utility>

// The base of every record kept in the files (world, trigger, macro, named colour): an identity,
// a display name, and reading and writing its own XML element. Records are shared objects, held
// by std::shared_ptr; observers (editors, panes) follow changes through propertyChanged.
class QuorlanObject : public QObject {
    Q_OBJECT

public:
    QuorlanObject();
    ~QuorlanObject() override;

    const QuorlanObjectID& objectID() const { return m_objectID; }

    const QString& name() const { return m_name; }
    void setName(const QString& name);

    // Fills the record from an element selected with the XML reader. Records never refuse their
    // content: what they do not understand they skip with a diagnostic line.
    virtual void parseXML(const XmlSelection& element);

    // The record's element; the base writes an element without a name.
    virtual XmlElement toXMLElement() const;

protected:
    // Stores a new property value and announces it; an equal value changes nothing and is not
    // announced. Returns whether the value changed.
    template <typename Value>
    bool changeProperty(Value& field, Value value, const char* propertyName)
    {
        if (field == value)
            return false;
        field = std::move(value);
        emit propertyChanged(QString::fromLatin1(propertyName));
        return true;
    }

signals:
    // Emitted with the property's name ("name", "host", ...) whenever a property changes.
    void propertyChanged(const QString& propertyName);

private:
    QuorlanObjectID m_objectID;
    QString m_name;
};
