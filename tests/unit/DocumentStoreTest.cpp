/*
 * Checks that a document's reactions store keeps the same trigger and macro lists as the world the
 * document holds. Each way a world arrives is covered: reading bytes, setting a world, setting
 * another document's world, and setting a copy. After each one, the store's lists, the world's
 * lists and the written file must agree. The undo history and the edited mark are checked as well:
 * a read leaves nothing to undo, an insert marks the document, and undo or a write clears the
 * mark. Edits to the app context's universal store go to the context's own undo manager and mark
 * no document.
 */
#include "QtPrinters.h"
#include "TestFiles.h"
#include "state/AppContext.h"
#include "worldDocument/Document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Version 2 with three triggers named a, b and c in that order, so the counts and order below have
// something to match.
const char* const threeTriggers = R"(<DOCUMENT TYPE="Quorlan World" VERSION="2">
  <WORLD NAME="w"><TRIGGERS>
    <TRIGGER NAME="a"/><TRIGGER NAME="b"/><TRIGGER NAME="c"/>
  </TRIGGERS></WORLD></DOCUMENT>)";

TEST(DocumentStore, ReadingLoadsTheStoreWithoutHistory)
{
    Document document;
    ASSERT_TRUE(document.readFromData(threeTriggers));

    // Vectors of shared_ptr compare by pointer, so this holds only when the store and the world's
    // manager share the very same trigger objects, not copies.
    EXPECT_EQ(document.store().state()->triggerList.items, document.world()->triggerMan().objects);
    EXPECT_EQ(document.store().state()->triggerList.items.size(), 3u);
    // A fresh read must leave nothing to undo, since an undo would reach back past the loaded
    // file.
    EXPECT_FALSE(document.undoManager().canUndo());
    EXPECT_FALSE(document.isEdited());
}

TEST(DocumentStore, AnInsertedTriggerReachesTheWorldAtOnceAndMarksTheDocument)
{
    Document document;
    ASSERT_TRUE(document.readFromData(threeTriggers));
    auto trigger = std::make_shared<Trigger>();

    // Index 0 puts the new trigger first, which front() below checks without any step between the
    // dispatch and the world.
    document.store().dispatch(InsertTriggerAction{trigger, 0, u"New Trigger"_s});
    EXPECT_EQ(document.world()->triggerMan().objects.front(), trigger);
    EXPECT_TRUE(document.isEdited());

    // Undo takes the list back to its three read triggers, and the edited mark follows the history
    // back to the point where the document was read.
    document.undoManager().undo();
    EXPECT_EQ(document.world()->triggerMan().objects.size(), 3u);
    EXPECT_FALSE(document.isEdited());

    document.undoManager().redo();
    EXPECT_TRUE(document.isEdited());
    QTemporaryDir folder;
    // A successful write makes the redone state the saved one, so the mark clears although the
    // history still holds the insert.
    ASSERT_TRUE(document.writeToFile(folder.filePath(u"w.world"_s)));
    EXPECT_FALSE(document.isEdited());
}

TEST(DocumentStore, ADocumentThatWasNeverReadKeepsItsWorldsLists)
{
    auto world = std::make_shared<World>();
    world->triggerMan().objects.push_back(std::make_shared<Trigger>());
    world->macroMan().objects.push_back(std::make_shared<Macro>());
    Document document; // opened from the world picker
    document.setWorld(world);

    // The document was never read, so data() can only have the triggers and macros from the world
    // given to setWorld; "<TRIGGER " with its space matches an element, not the TRIGGERS
    // container.
    const Result<QByteArray> bytes = document.data();

    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains("<TRIGGER "));
    EXPECT_TRUE(bytes->contains("<MACRO "));
    EXPECT_EQ(document.store().state()->triggerList.items, world->triggerMan().objects);
}

// The two files have different counts (two triggers and one macro, against one trigger and two
// macros), so a list left over from file A would show in the checks on file B.
const char* const fileA = R"(<DOCUMENT TYPE="Quorlan World" VERSION="2">
  <WORLD NAME="A"><TRIGGERS><TRIGGER NAME="a1"/><TRIGGER NAME="a2"/></TRIGGERS>
  <VARIABLES><MACRO NAME="am"><VALUE>a</VALUE></MACRO></VARIABLES></WORLD></DOCUMENT>)";

const char* const fileB = R"(<DOCUMENT TYPE="Quorlan World" VERSION="2">
  <WORLD NAME="B"><TRIGGERS><TRIGGER NAME="b1"/></TRIGGERS>
  <VARIABLES><MACRO NAME="bm1"><VALUE>b</VALUE></MACRO><MACRO NAME="bm2"><VALUE>c</VALUE></MACRO>
  </VARIABLES></WORLD></DOCUMENT>)";

template <typename Record>
QStringList namesOf(const std::vector<std::shared_ptr<Record>>& records)
{
    QStringList names;
    for (const auto& record : records)
        names.append(record->name());
    return names;
}

// The document's world, its store and the file it writes hold the same lists, and these.
void expectListsEverywhere(Document& document, const QStringList& triggers,
                           const QStringList& macros)
{
    const World& world = *document.world();
    EXPECT_EQ(namesOf(world.triggerMan().objects), triggers);
    EXPECT_EQ(namesOf(world.macroMan().objects), macros);
    const ReactionsState& state = *document.store().state();
    EXPECT_EQ(state.triggerList.items, world.triggerMan().objects);
    EXPECT_EQ(state.macroList.items, world.macroMan().objects);

    // Writing and then reading into a separate Document checks that the names survive the file
    // format itself, not only the shared objects.
    const Result<QByteArray> bytes = document.data();
    ASSERT_TRUE(bytes);
    Document reread;
    ASSERT_TRUE(reread.readFromData(*bytes));
    EXPECT_EQ(namesOf(reread.world()->triggerMan().objects), triggers);
    EXPECT_EQ(namesOf(reread.world()->macroMan().objects), macros);
}

TEST(DocumentStore, ASecondReadReplacesBothListsAndTheHistory)
{
    Document document;
    ASSERT_TRUE(document.readFromData(fileA));
    // An edit against file A's lists, so the second read has a history it must drop.
    document.store().dispatch(
        InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});

    ASSERT_TRUE(document.readFromData(fileB));

    expectListsEverywhere(document, {u"b1"_s}, {u"bm1"_s, u"bm2"_s});
    // An undo recorded against file A's lists would change file B's.
    EXPECT_FALSE(document.undoManager().canUndo());
    EXPECT_FALSE(document.isEdited());
}

TEST(DocumentStore, ANewWorldBringsItsOwnLists)
{
    Document document;
    ASSERT_TRUE(document.readFromData(fileA));
    Document other;
    ASSERT_TRUE(other.readFromData(fileB));

    // Both documents now hold one world object, and this document's store must take its lists from
    // that world.
    document.setWorld(other.world());

    expectListsEverywhere(document, {u"b1"_s}, {u"bm1"_s, u"bm2"_s});
}

// What applying the world settings does: the world is replaced by an edited copy of itself.
TEST(DocumentStore, ACopyOfTheWorldKeepsEveryTriggerAndMacro)
{
    // Runs once with the store made before the world is replaced and once with it first made
    // after, so both the stored and the freshly built lists are checked.
    for (const bool storeMadeFirst : {true, false}) {
        SCOPED_TRACE(storeMadeFirst ? "store made first" : "store made after");
        Document document;
        auto world = std::make_shared<World>();
        world->triggerMan().objects = {std::make_shared<Trigger>(), std::make_shared<Trigger>()};
        world->macroMan().objects = {std::make_shared<Macro>()};
        document.setWorld(world);
        if (storeMadeFirst)
            document.store();
        const auto triggers = world->triggerMan().objects;
        const auto macros = world->macroMan().objects;

        // The copy is a new world, yet the checks below expect the very same trigger and macro
        // pointers, so copy() shares its reaction objects.
        document.setWorld(world->copy());

        EXPECT_NE(document.world(), world);
        EXPECT_EQ(document.world()->triggerMan().objects, triggers);
        EXPECT_EQ(document.world()->macroMan().objects, macros);
        EXPECT_EQ(document.store().state()->triggerList.items, triggers);
        EXPECT_EQ(document.store().state()->macroList.items, macros);
    }
}

TEST(DocumentStore, EditingAUniversalTriggerMarksNoDocument)
{
    QTemporaryDir folder;
    // The context keeps its preferences in the temporary folder, so the test reads and writes
    // nothing outside it.
    AppContext context(PreferencesFiles::inFolder(folder.path()));
    Document document;
    ASSERT_TRUE(document.readFromData(threeTriggers));

    context.universalReactionsStore().dispatch(
        InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});

    EXPECT_TRUE(context.undoManager().canUndo());
    EXPECT_FALSE(document.isEdited());
}

} // namespace
