/*
 * Checks how a Document reads world bytes and files and writes them back. The cases cover how the
 * root's VERSION is read, refusing a root of another TYPE, and giving a world at its defaults when
 * the bytes are not XML or have no DOCUMENT root. They also cover the reason kept for that case,
 * the diagnostic line for an unknown attribute, and the world with its triggers and macros. Each
 * test feeds bytes through readFromData or a path through readFromFile, then inspects world(),
 * version() and what data() or writeToFile produce.
 */
#include "worldDocument/Document.h"
#include "DiagnosticsRecorder.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// For example, documentWith("A='1'") gives "<DOCUMENT A='1'><WORLD/></DOCUMENT>".
QByteArray documentWith(const QByteArray& attributes, const QByteArray& content = "<WORLD/>")
{
    return "<DOCUMENT " + attributes + ">" + content + "</DOCUMENT>";
}

TEST(Document, ReadsAnyDecimalVersionAndWritesTheCurrentOne)
{
    struct Case {
        QByteArray attributes;
        int version;
    };
    // A leading plus still reads as 7, and a read without TYPE is accepted. A VERSION that is not
    // a number, or one too big for an int, reads as 1.
    for (const Case& c :
         {Case{"TYPE='Quorlan World' VERSION='1'", 1}, Case{"TYPE='Quorlan World' VERSION='2'", 2},
          Case{"VERSION='+7'", 7}, Case{"TYPE='Quorlan World' VERSION='x'", 1},
          Case{"TYPE='Quorlan World' VERSION='99999999999'", 1}}) {
        Document document;
        ASSERT_TRUE(document.readFromData(documentWith(c.attributes))) << c.attributes.data();
        EXPECT_EQ(document.version(), c.version) << c.attributes.data();

        const auto bytes = document.data();
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(bytes->contains("<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"2\">"));
        // Writing always produces version 2 and sets the document's own version to match, whatever
        // was read.
        EXPECT_EQ(document.version(), 2);
    }
}

TEST(Document, RefusesAnotherTypeAndKeepsWhatItHad)
{
    Document document;
    ASSERT_TRUE(
        document.readFromData(documentWith("TYPE='Quorlan World'", "<WORLD NAME='kept'/>")));
    const auto world = document.world();

    const Result<void> read =
        document.readFromData(documentWith("VERSION='5' TYPE='Quorlan Preferences'"));
    EXPECT_FALSE(read);
    EXPECT_EQ(document.world(), world);
    // The first read had no VERSION and so gave 1; the refused read must leave that value, not its
    // own 5.
    EXPECT_EQ(document.version(), 1);
}

TEST(Document, NotXmlOrNoDocumentGivesAWorldAtItsDefaults)
{
    // The four inputs are text that is not XML, a WORLD element at the root, no bytes at all, and
    // a DOCUMENT with an unclosed TRIGGERS list and no WORLD.
    for (const QByteArray& bytes :
         {QByteArray("this is not xml"), QByteArray("<WORLD NAME='stray'/>"), QByteArray(),
          documentWith("TYPE='Quorlan World'", "<TRIGGERS><TRIGGER NAME='x'/>")}) {
        Document document;
        // Each of them still reads successfully and gives a world at its defaults, with an empty
        // name and no triggers.
        ASSERT_TRUE(document.readFromData(bytes)) << bytes.data();
        ASSERT_TRUE(document.world());
        EXPECT_EQ(document.world()->name(), "");
        EXPECT_TRUE(document.world()->triggerMan().objects.empty());
        // ... but the document knows that the file did not read as a world document.
        EXPECT_TRUE(document.notWorldDocumentReason()) << bytes.data();
    }
}

TEST(Document, KnowsWhyAFileDidNotReadAsAWorldDocument)
{
    Document document;
    // Before any read there is no reason.
    EXPECT_EQ(document.notWorldDocumentReason(), std::nullopt);

    ASSERT_TRUE(document.readFromData("<DOCUMENT TYPE='Quorlan World'><WORLD NAME='cut"));
    // The attribute is cut off, so the reason is the XML parser's own message with its offset.
    EXPECT_EQ(document.notWorldDocumentReason(), "Error parsing element attribute at offset 44");

    ASSERT_TRUE(document.readFromData("<WORLD NAME='stray'/>"));
    EXPECT_EQ(document.notWorldDocumentReason(), "no DOCUMENT element at the root");

    // A later good read clears the reason left by the earlier one.
    ASSERT_TRUE(document.readFromData(documentWith("TYPE='Quorlan World'")));
    EXPECT_EQ(document.notWorldDocumentReason(), std::nullopt);
}

TEST(Document, UnknownDocumentAttributesAreNamed)
{
    // Keeps the diagnostic lines printed while it is alive, so lines() shows only what this read
    // printed.
    DiagnosticsRecorder diagnostics;
    Document document;
    ASSERT_TRUE(document.readFromData(documentWith("TYPE='Quorlan World' CREATOR='me'")));
    EXPECT_EQ(diagnostics.lines(), QStringList{"skipping document attribute CREATOR"});
}

TEST(Document, ReadsTheWorldWithItsTriggersAndMacros)
{
    Document document;
    ASSERT_TRUE(document.readFromData(documentWith(
        "TYPE='Quorlan World' VERSION='2'",
        "<WORLD URL='telnet://127.0.0.1:4000' NAME='Demo'>"
        "<TRIGGERS><TRIGGER NAME='a'/><TRIGGER NAME='b'/><TRIGGER NAME='c'/></TRIGGERS>"
        "<VARIABLES><MACRO NAME='m' KEY='F1'><VALUE>look</VALUE></MACRO></VARIABLES>"
        "</WORLD>")));
    const World& world = *document.world();
    // The port comes from the URL attribute of the WORLD element.
    EXPECT_EQ(world.port(), 4000u);
    ASSERT_EQ(world.triggerMan().objects.size(), 3u);
    EXPECT_EQ(world.triggerMan().objects[2]->name(), "c");
    ASSERT_EQ(world.macroMan().objects.size(), 1u);
    EXPECT_EQ(world.macroMan().objects[0]->value(), "look");
}

TEST(Document, WorldWithoutListsWritesNoContainers)
{
    Document document;
    document.setWorld(std::make_shared<World>());
    const auto bytes = document.data();
    ASSERT_TRUE(bytes);
    // A world with no triggers and no macros writes neither the TRIGGERS nor the VARIABLES
    // container.
    EXPECT_FALSE(bytes->contains("TRIGGERS"));
    EXPECT_FALSE(bytes->contains("VARIABLES"));
}

TEST(Document, FailedSaveLeavesTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kept.world"));
    ASSERT_TRUE(writeTestFile(path, "previous contents"));

    Document withoutWorld;
    // A document without a world cannot write, and the file already at the path must keep its old
    // bytes.
    EXPECT_FALSE(withoutWorld.writeToFile(path));
    EXPECT_EQ(readTestFile(path), "previous contents");

    Document document;
    document.setWorld(std::make_shared<World>());
    EXPECT_FALSE(document.writeToFile(folder.filePath(QStringLiteral("missing/dir/x.world"))));
}

TEST(Document, SavedFileOpensAgain)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.world"));
    Document document;
    document.setWorld(std::make_shared<World>());
    document.world()->setName(QStringLiteral("Saved"));
    ASSERT_TRUE(document.writeToFile(path));

    Document reopened;
    ASSERT_TRUE(reopened.readFromFile(path));
    EXPECT_EQ(reopened.world()->name(), "Saved");
    EXPECT_EQ(reopened.version(), 2);
    // Reading from a path where there is no file fails.
    EXPECT_FALSE(reopened.readFromFile(folder.filePath(QStringLiteral("absent.world"))));
}

} // namespace
