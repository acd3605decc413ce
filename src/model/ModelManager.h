#pragma once

#include "model/Diagnostics.h"
#include "model/XmlElement.h"
#include "model/XmlSelection.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// An ordered list of records of one kind with its container element ("TRIGGERS" holding
// "TRIGGER" elements, ...). T names its elements with `xmlContainerName` and `xmlElementName`.
template <typename T>
class ModelManager {
public:
    using Record = std::shared_ptr<T>;

    ModelManager() = default;
    explicit ModelManager(std::vector<Record> objects)
        : objects(std::move(objects))
    {}

    // Appends the records of the container element under `parent`, in document order. A missing
    // container, or one without records, adds nothing. A file holds one container, but one that
    // holds several (hand-edited, or two files pasted together) has its records read from all of
    // them, so that writing the file again keeps every record.
    void parseXML(const XmlSelection& parent)
    {
        const XmlSelection containers = parent.select(T::xmlContainerName());
        if (containers.size() > 1)
            Diagnostics::print(QStringLiteral("reading %1 %2 elements as one list")
                                   .arg(containers.size())
                                   .arg(T::xmlContainerName()));
        for (const XmlSelection& container : containers.elements()) {
            for (const XmlSelection& element : container.select(T::xmlElementName()).elements()) {
                auto record = std::make_shared<T>();
                record->parseXML(element);
                objects.push_back(std::move(record));
            }
        }
    }

    // The container named `containerName` with one element per record; an element without a
    // name when the list is empty, which callers leave out.
    XmlElement toXMLElement(const QString& containerName = T::xmlContainerName()) const
    {
        if (objects.empty())
            return {};
        XmlElement container(containerName);
        for (const Record& record : objects)
            container.addChild(record->toXMLElement());
        return container;
    }

    std::vector<Record> objects;
};
