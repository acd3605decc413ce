#include "QtPrinters.h"
#include "TestFiles.h"
#include "state/AppContext.h"
#include "worldDocument/Document.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const char* const threeTriggers = R"(<DOCUMENT TYPE="Quorlan World" VERSION="2">
  <WORLD NAME="w"><TRIGGERS>
    <TRIGGER NAME="a"/><TRIGGER NAME="b"/><TRIGGER NAME="c"/>
  </TRIGGERS></WORLD></DOCUMENT>)";

TEST(DocumentStore, ReadingLoadsTheStoreWithoutHistory)
{
    Document document;
    ASSERT_TRUE(document.readFromData(threeTriggers));

    EXPECT_EQ(document.store().state()->triggerList.items, document.world()->triggerMan().objects);
    EXPECT_EQ(document.store().state()->triggerList.items.size(), 3u);
    EXPECT_FALSE(document.undoManager().canUndo());
    EXPECT_FALSE(document.isEdited());
}

TEST(DocumentStore, AnInsertedTriggerReachesTheWorldAtOnceAndMarksTheDocument)
{
    Document document;
    ASSERT_TRUE(document.readFromData(threeTriggers));
    auto trigger = std::make_shared<Trigger>();

    document.store().dispatch(InsertTriggerAction{trigger, 0, u"New Trigger"_s});
    EXPECT_EQ(document.world()->triggerMan().objects.front(), trigger);
    EXPECT_TRUE(document.isEdited());

    document.undoManager().undo();
    EXPECT_EQ(document.world()->triggerMan().objects.size(), 3u);
    EXPECT_FALSE(document.isEdited());

    document.undoManager().redo();
    EXPECT_TRUE(document.isEdited());
    QTemporaryDir folder;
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

    const Result<QByteArray> bytes = document.data();

    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains("<TRIGGER "));
    EXPECT_TRUE(bytes->contains("<MACRO "));
    EXPECT_EQ(document.store().state()->triggerList.items, world->triggerMan().objects);
}

TEST(DocumentStore, EditingAUniversalTriggerMarksNoDocument)
{
    QTemporaryDir folder;
    AppContext context(PreferencesFiles::inFolder(folder.path()));
    Document document;
    ASSERT_TRUE(document.readFromData(threeTriggers));

    context.universalReactionsStore().dispatch(
        InsertTriggerAction{std::make_shared<Trigger>(), 0, u"New Trigger"_s});

    EXPECT_TRUE(context.undoManager().canUndo());
    EXPECT_FALSE(document.isEdited());
}

} // namespace
