/*
 * Feeds XML in which some element repeats either to a Document or to AppPreferences, saves the
 * result and reads the saved bytes back. Each RepeatCase gives the names expected from the first
 * read, a diagnostic line that must be logged, and whether the file counts as read in part. The
 * namesIn helpers flatten what was read into "kind name" strings, so a case compares one ordered
 * list. For files read whole, the reread of the saved output must equal the first read.
 */
#include "DiagnosticsRecorder.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "model/AppPreferences.h"
#include "model/InMemoryPreferencesLists.h"
#include "worldDocument/Document.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A file that repeats an element was read as if it held none of them: two TRIGGERS lists read as
// no triggers at all, and the next save wrote that loss. Repeated lists are now read whole;
// anything else the format allows once is read from the first, and the file is never replaced
// unseen: a world document is not saved over, the preferences are copied aside first.
namespace {

// Selects which open-and-save helper a case runs through.
enum class Kind { worldDocument, preferences };

// One input file with the names it must yield, the diagnostic it must log, and whether it is read
// only in part.
struct RepeatCase {
    const char* description;
    Kind kind;
    QByteArray bytes;
    QStringList read;
    QString diagnostic;
    // Whether the file is read only in part, so must never be replaced unseen.
    bool readInPart;
};

// Lets gtest show a case by its description in failure output instead of dumping its bytes.
void PrintTo(const RepeatCase& repeat, std::ostream* out)
{
    *out << repeat.description;
}

// The world name comes first, then the logon command only if it is not empty, then triggers and
// macros in stored order. The expected lists follow that same order.
QStringList namesIn(const World& world)
{
    QStringList names{"world " + world.name()};
    if (!world.logonCmd().isEmpty())
        names << "logon " + world.logonCmd();
    for (const auto& trigger : world.triggerMan().objects)
        names << "trigger " + trigger->name();
    for (const auto& macro : world.macroMan().objects)
        names << "macro " + macro->name();
    return names;
}

// A list the preferences do not hold (nullopt) reads as empty. Each world expands through the
// World overload, so its logon command appears too.
QStringList namesIn(const PreferencesLists& lists)
{
    QStringList names;
    for (const auto& world : lists.worlds().value_or(std::vector<std::shared_ptr<World>>{}))
        names << namesIn(*world);
    for (const auto& trigger : lists.triggers().value_or(std::vector<std::shared_ptr<Trigger>>{}))
        names << "trigger " + trigger->name();
    for (const auto& macro : lists.macros().value_or(std::vector<std::shared_ptr<Macro>>{}))
        names << "macro " + macro->name();
    return names;
}

// What was read, whether the original file is kept from being replaced unseen, and what the file
// written afterwards holds.
struct Outcome {
    QStringList read;
    bool originalKept = false;
    QStringList readAfterSaving;
};

// Reading must succeed even for a repeated element. The document is then serialised anyway, so the
// read-whole cases can compare what a save would write.
Outcome openAndSaveWorldDocument(const QByteArray& bytes)
{
    Outcome outcome;
    Document document;
    EXPECT_TRUE(document.readFromData(bytes));
    outcome.read = namesIn(*document.world());
    // The application and `check --write` refuse to save over such a file.
    outcome.originalKept = document.notWorldDocumentReason().has_value();
    const Result<QByteArray> written = document.data();
    Document reread;
    // The reread only runs if serialising succeeded, because && short-circuits.
    EXPECT_TRUE(written && reread.readFromData(*written));
    outcome.readAfterSaving = namesIn(*reread.world());
    return outcome;
}

// Writes the bytes as the current preferences file in a temporary folder, where loading must
// report currentFile as its source. The original counts as kept when saving has left a copy named
// with ".malformed" beside it that equals the input byte for byte.
Outcome loadAndSavePreferences(const QByteArray& bytes)
{
    Outcome outcome;
    // The folder and everything in it is removed when this function returns, after the reread.
    QTemporaryDir folder;
    const PreferencesFiles files = PreferencesFiles::inFolder(folder.path());
    EXPECT_TRUE(writeTestFile(files.currentPath, bytes));
    AppPreferences preferences(files);
    InMemoryPreferencesLists lists;
    EXPECT_EQ(preferences.load(lists), AppPreferences::Source::currentFile);
    outcome.read = namesIn(lists);
    EXPECT_TRUE(preferences.save(lists));
    outcome.originalKept = readTestFile(files.currentPath + ".malformed") == bytes;

    // A fresh AppPreferences reads the file that save just wrote.
    AppPreferences reread(files);
    InMemoryPreferencesLists rereadLists;
    EXPECT_EQ(reread.load(rereadLists), AppPreferences::Source::currentFile);
    outcome.readAfterSaving = namesIn(rereadLists);
    return outcome;
}

class RepeatedElements : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedElements, AreReadWholeOrTheFileIsKept)
{
    const RepeatCase& repeat = GetParam();
    // Built before the helper runs so it captures the diagnostics logged while reading. The check
    // only requires the expected line to be among them.
    DiagnosticsRecorder diagnostics;
    const Outcome outcome = repeat.kind == Kind::worldDocument
                                ? openAndSaveWorldDocument(repeat.bytes)
                                : loadAndSavePreferences(repeat.bytes);

    EXPECT_EQ(outcome.read, repeat.read);
    EXPECT_TRUE(diagnostics.lines().contains(repeat.diagnostic))
        << diagnostics.lines().join('\n').toStdString();
    // Checked both ways: a file read whole must not be copied aside or refused a save, and a file
    // read in part must be.
    EXPECT_EQ(outcome.originalKept, repeat.readInPart);
    // What was read whole is saved whole.
    if (!repeat.readInPart) {
        EXPECT_EQ(outcome.readAfterSaving, repeat.read);
    }
}

// Wraps content in the root element of a world document.
QByteArray document(const QByteArray& content)
{
    return "<DOCUMENT TYPE='Quorlan World' VERSION='2'>" + content + "</DOCUMENT>";
}

// Wraps content in the root element of a preferences file.
QByteArray preferences(const QByteArray& content)
{
    return "<PREFERENCES VERSION='200'>" + content + "</PREFERENCES>";
}

// The second list's b and c follow a, so reading both lists as one yields a, b, c.
const QByteArray twoTriggerLists = "<TRIGGERS><TRIGGER NAME='a'/></TRIGGERS>"
                                   "<TRIGGERS><TRIGGER NAME='b'/><TRIGGER NAME='c'/></TRIGGERS>";
const QByteArray twoMacroLists = "<VARIABLES><MACRO NAME='m1'/></VARIABLES>"
                                 "<VARIABLES><MACRO NAME='m2'/></VARIABLES>";

// TRIGGERS, VARIABLES and WORLDS are lists and are read whole. WORLD in a document, LOGONCMD and a
// second root are read from the first occurrence only, so those cases are marked as read in part.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedElements,
    testing::Values(
        RepeatCase{"world document, two TRIGGERS",
                   Kind::worldDocument,
                   document("<WORLD NAME='w'>" + twoTriggerLists + "</WORLD>"),
                   {"world w", "trigger a", "trigger b", "trigger c"},
                   "reading 2 TRIGGERS elements as one list",
                   false},
        RepeatCase{"world document, two VARIABLES",
                   Kind::worldDocument,
                   document("<WORLD NAME='w'>" + twoMacroLists + "</WORLD>"),
                   {"world w", "macro m1", "macro m2"},
                   "reading 2 VARIABLES elements as one list",
                   false},
        RepeatCase{"world document, two WORLD",
                   Kind::worldDocument,
                   document("<WORLD NAME='first'/><WORLD NAME='second'/>"),
                   {"world first"},
                   "reading only the first of 2 WORLD elements in DOCUMENT",
                   true},
        RepeatCase{"world document, two LOGONCMD",
                   Kind::worldDocument,
                   document("<WORLD NAME='w'><LOGONCMD>connect a</LOGONCMD>"
                            "<LOGONCMD>connect b</LOGONCMD></WORLD>"),
                   {"world w", "logon connect a"},
                   "reading only the first of 2 LOGONCMD elements in DOCUMENT/WORLD",
                   true},
        RepeatCase{"world document, two roots",
                   Kind::worldDocument,
                   document("<WORLD NAME='first'/>") + document("<WORLD NAME='second'/>"),
                   {"world first"},
                   "reading only the first of 2 DOCUMENT elements at the root",
                   true},
        RepeatCase{"preferences, two TRIGGERS",
                   Kind::preferences,
                   preferences(twoTriggerLists),
                   {"trigger a", "trigger b", "trigger c"},
                   "reading 2 TRIGGERS elements as one list",
                   false},
        RepeatCase{"preferences, two VARIABLES",
                   Kind::preferences,
                   preferences(twoMacroLists),
                   {"macro m1", "macro m2"},
                   "reading 2 VARIABLES elements as one list",
                   false},
        RepeatCase{"preferences, two WORLDS",
                   Kind::preferences,
                   preferences("<WORLDS><WORLD NAME='w1'/></WORLDS>"
                               "<WORLDS><WORLD NAME='w2'/></WORLDS>"),
                   {"world w1", "world w2"},
                   "reading 2 WORLDS elements as one list",
                   false},
        RepeatCase{"preferences, two LOGONCMD",
                   Kind::preferences,
                   preferences("<WORLDS><WORLD NAME='w'><LOGONCMD>connect a</LOGONCMD>"
                               "<LOGONCMD>connect b</LOGONCMD></WORLD></WORLDS>"),
                   {"world w", "logon connect a"},
                   "reading only the first of 2 LOGONCMD elements in PREFERENCES/WORLDS/WORLD",
                   true},
        RepeatCase{"preferences, two roots",
                   Kind::preferences,
                   preferences("<TRIGGERS><TRIGGER NAME='a'/></TRIGGERS>") +
                       preferences("<TRIGGERS><TRIGGER NAME='b'/></TRIGGERS>"),
                   {"trigger a"},
                   "reading only the first of 2 PREFERENCES elements at the root",
                   true}));

} // namespace
