/*
 * Tests DocumentController's file handling through a fixture that stands in for the user
 * interface. ScriptedPrompts answers each dialog from values the test sets beforehand and records
 * every question asked. The window factory given to the controller builds one RecordingWindow per
 * opened world, which counts shows, raises and world replacements. Each test writes its input into
 * a temporary folder, opens it through the controller, edits through the document's store, and
 * then checks the bytes on disk, the OpenWorld state and the recorded prompts. Autosave runs at 10
 * ms, so the 100 ms wait lets a due save happen; tests that need an edit to stay unsaved raise the
 * delay to an hour.
 */
#include "worldDocument/DocumentController.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "TestFiles.h"
#include "model/World.h"
#include "worldDocument/Document.h"
#include "worldDocument/OpenWorld.h"
#include "worldDocument/RecentDocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A current-version world with two triggers; tests count these two against the third one that
// addTrigger inserts.
const QByteArray twoTriggers = R"(<DOCUMENT TYPE="Quorlan World" VERSION="2">
  <WORLD NAME="Castle"><TRIGGERS><TRIGGER NAME="a"/><TRIGGER NAME="b"/></TRIGGERS></WORLD>
</DOCUMENT>)";

// A version 1 world with one trigger, which the controller opens but never writes back, under
// either file extension.
const QByteArray version1 = R"(<DOCUMENT TYPE="Quorlan World" VERSION="1">
  <WORLD NAME="Old"><TRIGGERS><TRIGGER NAME="a"/></TRIGGERS></WORLD></DOCUMENT>)";

// Not XML at all: a .world file holding this still opens, with a notice, yet is never overwritten.
const QByteArray notXml = "this is somebody's notes, not a world <<<";

// Window double that only counts calls: the controller shows it once on first open and brings it
// to the front when the same file is opened again.
class RecordingWindow : public DocumentWindow {
public:
    explicit RecordingWindow(OpenWorld& world)
        : world(world)
    {
        // Counts each worldApplied signal; revertToSaved raises it once when it swaps the reloaded
        // world in.
        QObject::connect(&world, &OpenWorld::worldApplied, [this] { ++worldsReplaced; });
    }

    void showWindowAndConnect() override { ++shown; }
    void bringToFront() override { ++broughtToFront; }
    // Reads the OpenWorld's state on each call, so checks made after an edit or a save see the
    // current modified, canRevert and notice values.
    OpenWorldState state() const { return world.state(); }

    OpenWorld& world;
    int shown = 0;
    int broughtToFront = 0;
    int worldsReplaced = 0;
};

// Prompt double: each answer comes from a field the test sets beforehand, and each question is
// appended to a list the test inspects afterwards.
class ScriptedPrompts : public DocumentPrompts {
public:
    QString savePath(const QString& suggestedPath) override
    {
        suggestedPaths << suggestedPath;
        // An empty queue answers with an empty path, which stands for a cancelled Save dialog; the
        // "save, dialog cancelled" close case depends on this.
        if (savePaths.empty())
            return {};
        const QString path = savePaths.front();
        savePaths.pop_front();
        return path;
    }
    SaveChoice askToSaveChanges(const QString& displayName) override
    {
        askedToSave << displayName;
        // Every close question gets the same answer, set per case; the default, cancel, keeps a
        // document open.
        return choice;
    }
    // Always agrees, so revertToSaved goes ahead without any scripted answer.
    bool confirmRevert(const QString&) override { return true; }
    void showOpenError(const QString& path, const QString&) override { openErrors << path; }
    void showSaveError(const QString& name, const QString&) override { saveErrors << name; }

    // Consumed front first, one path for each savePath call.
    std::deque<QString> savePaths;
    SaveChoice choice = SaveChoice::cancel;
    QStringList suggestedPaths;
    QStringList askedToSave;
    QStringList openErrors;
    QStringList saveErrors;
};

class DocumentControllerTest : public testing::Test {
protected:
    DocumentControllerTest()
        : controller(prompts, [this](OpenWorld& world) {
            auto window = std::make_unique<RecordingWindow>(world);
            windows.push_back(window.get());
            return window;
        })
    {
        qtTestApplication();
        // Starts every test with an empty recent list, since the recent-list and open-error tests
        // compare the whole list.
        RecentDocuments().clear();
        // At 10 ms, the 100 ms wait in letAutosaveRun always covers a save that has come due.
        controller.setAutosaveDelay(10ms);
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(writeTestFile(path, bytes));
        return path;
    }

    Document* open(const QString& path)
    {
        EXPECT_TRUE(controller.openFile(path));
        // The last document is the one just opened only when the file was new; reopening a file
        // that is already open adds none.
        return controller.documents().empty() ? nullptr : controller.documents().back();
    }

    static void addTrigger(Document* document)
    {
        auto trigger = std::make_shared<Trigger>();
        trigger->setName(u"added"_s);
        // Inserts at index 0 through the store, the same path a user's edit takes, so the world
        // becomes modified; endEventLoopTurn then lets queued reactions run before the test checks
        // state.
        document->store().dispatch(InsertTriggerAction{trigger, 0, u"New Trigger"_s});
        endEventLoopTurn();
    }

    // Longer than the autosave delay, so a save that was due has happened.
    static void letAutosaveRun() { QTest::qWait(100); }

    OpenWorld& openWorldOf(Document* document) { return *controller.openWorld(document); }

    RecordingWindow* windowOf(Document* document)
    {
        // The cast holds because the fixture's factory is the only source of windows.
        return static_cast<RecordingWindow*>(controller.window(document));
    }

    QTemporaryDir folder;
    ScriptedPrompts prompts;
    std::vector<RecordingWindow*> windows;
    // Declared last so that folder, prompts and windows exist before the controller is built with
    // them, and the controller is destroyed first.
    DocumentController controller;
};

TEST_F(DocumentControllerTest, AFileAlreadyOpenComesToTheFrontInsteadOfOpeningTwice)
{
    const QString path = writeFile(u"Castle.world"_s, twoTriggers);
    Document* document = open(path);
    ASSERT_TRUE(document);
    // A link to the temporary folder gives a second path to the same file.
    ASSERT_TRUE(QFile::link(folder.path(), folder.filePath(u"link"_s)));

    EXPECT_TRUE(controller.openFile(folder.filePath(u"link/Castle.world"_s)));
    // A direct path, one through the linked folder, and one with "./" must all resolve to one
    // document.
    EXPECT_TRUE(controller.openFile(QDir(folder.path()).filePath(u"./Castle.world"_s)));

    EXPECT_EQ(controller.documents().size(), 1u);
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_EQ(windowOf(document)->shown, 1);
    // Raised once for each of the two repeated opens, while shown stays at one.
    EXPECT_EQ(windowOf(document)->broughtToFront, 2);
}

TEST_F(DocumentControllerTest, AnEditOfACurrentTypeDocumentIsSavedInPlaceShortlyAfter)
{
    const QString path = writeFile(u"Castle.world"_s, twoTriggers);
    Document* document = open(path);
    ASSERT_TRUE(document);
    // A freshly opened file starts unmodified and has nothing to revert to.
    EXPECT_FALSE(windowOf(document)->state().modified);
    EXPECT_FALSE(windowOf(document)->state().canRevert);

    addTrigger(document);
    EXPECT_TRUE(windowOf(document)->state().modified);
    EXPECT_TRUE(windowOf(document)->state().canRevert);
    letAutosaveRun();

    // The edit reaches the disk with no prompt, because a current-type file saves in place.
    EXPECT_TRUE(readTestFile(path).contains("NAME=\"added\""));
    EXPECT_FALSE(openWorldOf(document).needsSaving());
    EXPECT_FALSE(windowOf(document)->state().modified);
    EXPECT_TRUE(prompts.askedToSave.isEmpty());
}

// Neither a legacy file, nor a version 1 file read only (whatever its name), nor one that is not a
// world document is ever written: an edit waits for Save, which asks for a ".world" name, and from
// then on the document saves itself there.
TEST_F(DocumentControllerTest, FilesNotOfTheCurrentTypeAreSavedOnlyAsANewWorldFile)
{
    // legacy is whether the controller marks the file as legacy; noticeShown is whether the window
    // shows a notice on opening, which only the non-XML file does.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool legacy;
        bool noticeShown;
    };
    for (const Case& c :
         {Case{"Old.mudworld", version1, true, false}, Case{"Old.world", version1, false, false},
          Case{"Notes.world", notXml, false, true}}) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QString::fromUtf8(c.name), c.bytes);
        Document* document = open(path);
        ASSERT_TRUE(document);
        EXPECT_EQ(openWorldOf(document).file().legacy, c.legacy);
        EXPECT_FALSE(openWorldOf(document).savesInPlace());
        EXPECT_EQ(!windowOf(document)->state().notice.isEmpty(), c.noticeShown);

        addTrigger(document);
        letAutosaveRun();
        // After the autosave interval the original bytes are still untouched.
        EXPECT_EQ(readTestFile(path), c.bytes);
        EXPECT_TRUE(openWorldOf(document).needsSaving());

        const QString newPath = folder.filePath(QString::fromUtf8(c.name) + u"-saved"_s);
        prompts.savePaths = {newPath};
        // save asks for a path because the file is not saved in place; the path given without an
        // extension gets ".world" appended.
        ASSERT_TRUE(controller.save(document));
        EXPECT_EQ(readTestFile(path), c.bytes);
        const QByteArray saved = readTestFile(newPath + u".world"_s);
        EXPECT_TRUE(saved.contains("VERSION=\"2\""));
        EXPECT_TRUE(saved.contains("NAME=\"added\""));
        EXPECT_EQ(openWorldOf(document).file().path, newPath + u".world"_s);
        EXPECT_FALSE(openWorldOf(document).needsSaving());
        EXPECT_TRUE(openWorldOf(document).savesInPlace());
        // Once saved under the new name, the notice clears and later edits autosave there.
        EXPECT_TRUE(windowOf(document)->state().notice.isEmpty());
    }
}

TEST_F(DocumentControllerTest, UntitledDocumentsAreNumberedAndSaveAsGivesThemTheirFile)
{
    auto world = std::make_shared<World>();
    // Untitled documents are numbered in opening order: the first has no number and the second is
    // "Untitled 2".
    Document* first = controller.openUntitled(world);
    Document* second = controller.openUntitled(std::make_shared<World>());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->world(), world);
    EXPECT_EQ(first->version(), Document::currentVersion);
    EXPECT_EQ(windowOf(first)->state().displayName, u"Untitled"_s);
    EXPECT_EQ(windowOf(second)->state().displayName, u"Untitled 2"_s);
    EXPECT_TRUE(windowOf(first)->state().canSave);
    // With no file yet, Save is offered but there is nothing to revert to.
    EXPECT_FALSE(windowOf(first)->state().canRevert);

    const QString path = folder.filePath(u"Keep.world"_s);
    prompts.savePaths = {path};
    // The path already ends in ".world", so it is used exactly as given.
    ASSERT_TRUE(controller.saveAs(first));

    EXPECT_TRUE(readTestFile(path).contains("<DOCUMENT"));
    EXPECT_EQ(windowOf(first)->state().displayName, u"Keep.world"_s);
    EXPECT_EQ(windowOf(first)->state().filePath, path);
    // saveAs also puts the new file at the head of the recent list.
    EXPECT_EQ(controller.recentFiles().value(0), path);
    EXPECT_TRUE(openWorldOf(first).savesInPlace());
}

TEST_F(DocumentControllerTest, TheDuplicateOfALegacyDocumentIsAnUnsavedCurrentTypeDocument)
{
    Document* original = open(writeFile(u"Old.mudworld"_s, version1));
    ASSERT_TRUE(original);

    // The duplicate gets a new world object, the current version and no file, and takes its
    // display name from the original's base name plus " copy": "Old.mudworld" gives "Old copy".
    Document* copy = controller.duplicate(original);

    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_FALSE(openWorldOf(copy).file().legacy);
    EXPECT_EQ(copy->version(), Document::currentVersion);
    EXPECT_EQ(original->version(), 1);
    EXPECT_EQ(copy->world()->triggerMan().objects.size(), 1u);
    // Distinct world objects, so an edit to one never reaches the other.
    EXPECT_NE(copy->world(), original->world());
    EXPECT_TRUE(openWorldOf(copy).file().path.isEmpty());
    EXPECT_EQ(openWorldOf(copy).displayName(), u"Old copy"_s);
    // What it holds is in no file yet.
    EXPECT_TRUE(openWorldOf(copy).needsSaving());

    const QString path = folder.filePath(u"Copy"_s);
    prompts.savePaths = {path};
    ASSERT_TRUE(controller.save(copy));
    EXPECT_TRUE(readTestFile(path + u".world"_s).contains("VERSION=\"2\""));
}

TEST_F(DocumentControllerTest, RevertToSavedBringsBackTheFilesLists)
{
    // An hour keeps the edit unsaved, so revert has something to discard.
    controller.setAutosaveDelay(1h);
    const QString path = writeFile(u"Castle.world"_s, twoTriggers);
    Document* document = open(path);
    ASSERT_TRUE(document);
    addTrigger(document);
    ASSERT_EQ(document->world()->triggerMan().objects.size(), 3u);

    ASSERT_TRUE(controller.revertToSaved(document));

    EXPECT_EQ(document->world()->triggerMan().objects.size(), 2u);
    // The store's trigger list must also be rebuilt from the reloaded world, not left holding
    // three items.
    EXPECT_EQ(document->store().state()->triggerList.items.size(), 2u);
    EXPECT_FALSE(document->undoManager().canUndo());
    EXPECT_FALSE(windowOf(document)->state().modified);
    EXPECT_EQ(windowOf(document)->worldsReplaced, 1);
    // Revert reads the file but does not write it.
    EXPECT_EQ(readTestFile(path), twoTriggers);
}

TEST_F(DocumentControllerTest, TheRecentListKeepsTheLastTenNewestFirstUntilCleared)
{
    QStringList paths;
    for (int index = 0; index < 12; ++index)
        paths << writeFile(u"World%1.world"_s.arg(index), twoTriggers);
    // All twelve open, and each one enters the recent list in turn.
    EXPECT_EQ(controller.openFiles(paths), 12);
    // Opening again moves it to the front without a second entry.
    controller.openFile(paths[5]);

    QStringList expected{paths[5]};
    // Builds paths[5] first, then counts down from 11, skipping 5, until maxCount entries: with
    // ten that gives 5, 11, 10, 9, 8, 7, 6, 4, 3, 2.
    for (int index = 11; expected.size() < RecentDocuments::maxCount; --index)
        if (index != 5)
            expected << paths[index];
    EXPECT_EQ(controller.recentFiles(), expected);
    // Read a second time, so reading is shown to leave the list as it was.
    EXPECT_EQ(controller.recentFiles(), expected);

    controller.clearRecentFiles();
    EXPECT_TRUE(controller.recentFiles().isEmpty());
    EXPECT_TRUE(controller.recentFiles().isEmpty());
}

// Tests run as root, whom permissions do not stop: these paths fail for anyone, since a folder on
// the way is a regular file.
TEST_F(DocumentControllerTest, AFailedSaveKeepsTheFileAndTheDocumentModified)
{
    // The document is opened through a link to "real"; later the link is replaced by a plain file,
    // so link/Castle.world can no longer be reached while real/Castle.world keeps its bytes.
    QDir(folder.path()).mkdir(u"real"_s);
    const QString real = folder.filePath(u"real/Castle.world"_s);
    ASSERT_TRUE(writeTestFile(real, twoTriggers));
    const QString link = folder.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(folder.filePath(u"real"_s), link));
    Document* document = open(link + u"/Castle.world"_s);
    ASSERT_TRUE(document);
    // The file's folder, as the document knows it, stops being a folder.
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(writeTestFile(link, "a file"));

    addTrigger(document);
    letAutosaveRun();
    // The failed autosave is reported once, under the display name, and leaves the document
    // modified with a notice shown.
    EXPECT_EQ(prompts.saveErrors, QStringList{u"Castle.world"_s});
    EXPECT_TRUE(openWorldOf(document).needsSaving());
    EXPECT_FALSE(windowOf(document)->state().notice.isEmpty());
    EXPECT_EQ(readTestFile(real), twoTriggers);

    prompts.savePaths = {link + u"/Elsewhere.world"_s};
    // A Save As into the same broken folder also fails and keeps the old path.
    EXPECT_FALSE(controller.saveAs(document));
    EXPECT_EQ(openWorldOf(document).file().path, link + u"/Castle.world"_s);
    EXPECT_TRUE(openWorldOf(document).needsSaving());
}

TEST_F(DocumentControllerTest, ClosingAsksOnlyWhenChangesCannotBeSavedInPlace)
{
    using Choice = DocumentPrompts::SaveChoice;
    struct Case {
        const char* what;
        Choice choice;
        bool savePathGiven;
        bool closes;
    };
    for (const Case& c : {Case{"cancel", Choice::cancel, false, false},
                          Case{"discard", Choice::discard, false, true},
                          Case{"save, name given", Choice::save, true, true},
                          Case{"save, dialog cancelled", Choice::save, false, false}}) {
        SCOPED_TRACE(c.what);
        // A new untitled document in each case, every one asked about under the name "Untitled".
        Document* untitled = controller.openUntitled(std::make_shared<World>());
        addTrigger(untitled);
        prompts.choice = c.choice;
        prompts.askedToSave.clear();
        const QString path = folder.filePath(QString::fromUtf8(c.what) + u".world"_s);
        if (c.savePathGiven)
            prompts.savePaths = {path};

        // In "save, dialog cancelled" the question is asked, but the empty save path keeps the
        // document open and nothing is written.
        EXPECT_EQ(controller.shouldClose(untitled), c.closes);
        EXPECT_EQ(prompts.askedToSave, QStringList{u"Untitled"_s});
        EXPECT_EQ(QFile::exists(path), c.savePathGiven);
        // Closing each case's document frees the "Untitled" name, so the next case's document gets
        // it again.
        controller.documentClosed(untitled);
    }

    // A current-type document saves what is waiting and closes without a question.
    controller.setAutosaveDelay(1h);
    const QString path = writeFile(u"Castle.world"_s, twoTriggers);
    Document* document = open(path);
    addTrigger(document);
    prompts.askedToSave.clear();
    // shouldQuit writes the pending edit of the current-type file without asking, even though the
    // hour-long delay has not run out.
    EXPECT_TRUE(controller.shouldQuit());
    EXPECT_TRUE(prompts.askedToSave.isEmpty());
    EXPECT_TRUE(readTestFile(path).contains("NAME=\"added\""));
}

TEST_F(DocumentControllerTest, AFileThatDoesNotOpenIsReportedAndTheOthersOpen)
{
    const QString good = writeFile(u"Castle.world"_s, twoTriggers);
    const QString wrongType = writeFile(u"Other.world"_s, R"(<DOCUMENT TYPE="Other"/>)");
    const QString missing = folder.filePath(u"Missing.world"_s);

    // Each file that fails is reported by its path, in the order given, and skipped; only the good
    // one counts and enters the recent list.
    EXPECT_EQ(controller.openFiles({missing, wrongType, good}), 1);
    EXPECT_EQ(prompts.openErrors, (QStringList{missing, wrongType}));
    EXPECT_EQ(controller.recentFiles(), QStringList{good});
}

} // namespace
