#pragma once

#include "Result.h"
#include "World.h"
#include "XmlElement.h"
#include "XmlSelection.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A world document: one file holding one world with its triggers and macros, as
// <DOCUMENT TYPE="Quorlan World" VERSION="2"><WORLD .../></DOCUMENT>. This is the part of the
// document that needs no window: reading and writing the file.
class Document {
public:
    static constexpr QStringView type = u"Quorlan World";
    static constexpr int currentVersion = 2;

    Document() = default;

    // The format version of the file read (1 until a file says otherwise); writing sets it to the
    // current version.
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }

    const std::shared_ptr<World>& world() const { return m_world; }
    void setWorld(std::shared_ptr<World> world) { m_world = std::move(world); }

    // Reads a whole file's bytes. Bytes that are not XML, or have no DOCUMENT, give a world at its
    // defaults; a DOCUMENT of another TYPE is refused and leaves the document as it was.
    Result<void> readFromData(const QByteArray& bytes);
    Result<void> parseXML(const XmlSelection& document);

    // The file's bytes: pretty-printed UTF-8.
    Result<QByteArray> data();
    XmlElement toXMLElement();

    Result<void> readFromFile(const QString& path);
    // Replaces the file only once the new one is completely written.
    Result<void> writeToFile(const QString& path);

private:
    int m_version = 1;
    std::shared_ptr<World> m_world;
};
