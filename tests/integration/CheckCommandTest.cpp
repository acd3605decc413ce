/*
 * Runs the command-line tool's check command as a child process and judges it only by exit status,
 * standard output, standard error and the files on disk. runCli gathers all three once the process
 * ends. The cases cover exact round trips of fixtures, reader notes and version upgrades, one-line
 * errors that begin with quorlan-cli:, and failed reads or writes that leave neither a partial
 * output file nor a changed input. Preferences files get their own suite, where summaries are
 * compared from the text after the file name.
 */
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct CliRun {
    // Stays -1, with both texts empty, when the process did not finish in time, so such runs never
    // look like successes.
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUORLAN_CLI_PATH), arguments);
    // With standard input closed, the tool gets end of input at once rather than waiting for text.
    process.closeWriteChannel();
    // Thirty seconds per run; on timeout the default CliRun is returned.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString sourcePath(const char* relative)
{
    // Joined by literal concatenation, so QUORLAN_SOURCE_DIR must expand to a string literal.
    return QStringLiteral(QUORLAN_SOURCE_DIR "/") + QString::fromLatin1(relative);
}

// Each parameter is a fixture path relative to the source folder.
class CheckCommand : public testing::TestWithParam<const char*> {};

TEST_P(CheckCommand, SavedDocumentIsByteForByteTheOriginal)
{
    QTemporaryDir folder;
    const QString original = sourcePath(GetParam());
    const QString out = folder.filePath(QStringLiteral("out.world"));

    // Reading a document and writing it back must give identical bytes and print nothing on
    // standard error.
    const CliRun run = runCli({QStringLiteral("check"), original, QStringLiteral("--write"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(readTestFile(out), readTestFile(original));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CheckCommand,
                         testing::Values("tests/fixtures/everything.world", "examples/demo.world"));

TEST(CheckCommandNotes, PrintsTheReadersNotesAndUpgradesOldDocuments)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("upgraded.world"));
    // A version 1 document: skipped attributes are reported on standard output, and the written
    // copy is version 2.
    const CliRun run = runCli({QStringLiteral("check"), sourcePath("tests/fixtures/version1.world"),
                               QStringLiteral("--write"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("skipping world XML attribute BELLSOUND"));
    EXPECT_TRUE(run.out.contains("skipping trigger attribute COLOUR"));
    EXPECT_TRUE(run.out.contains("document version 1"));
    EXPECT_TRUE(readTestFile(out).contains("VERSION=\"2\""));
}

TEST(CheckCommandNotes, FailsWithOneLineWhenTheFileDoesNotOpen)
{
    QTemporaryDir folder;
    const QString foreign = folder.filePath(QStringLiteral("foreign.world"));
    ASSERT_TRUE(writeTestFile(foreign, "<DOCUMENT TYPE='Something Else'><WORLD/></DOCUMENT>"));

    // A missing file, a DOCUMENT of another type, check without a file, and an unknown command
    // must each fail with exactly one line on standard error.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("check"), folder.filePath(QStringLiteral("missing.world"))},
          QStringList{QStringLiteral("check"), foreign}, QStringList{QStringLiteral("check")},
          QStringList{QStringLiteral("frobnicate")}}) {
        const CliRun run = runCli(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments.join(u' ').toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quorlan-cli: ")) << run.err.toStdString();
    }
}

TEST(CheckCommandNotes, FailedWriteLeavesNoHalfFile)
{
    QTemporaryDir folder;
    // The output's parent folders do not exist, so the write fails and no file may appear.
    const QString out = folder.filePath(QStringLiteral("no/such/folder/out.world"));
    const CliRun run = runCli({QStringLiteral("check"), sourcePath("examples/demo.world"),
                               QStringLiteral("--write"), out});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("cannot write")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// A world document cut short, as a full disk or a crash leaves one.
QByteArray truncatedDemoWorld()
{
    const QByteArray whole = readTestFile(sourcePath("examples/demo.world"));
    // Keeps 30 bytes from the start of the TRIGGERS tag, which ends the text partway into that
    // list; if the tag were absent, indexOf returns -1 and only the first 29 bytes would remain.
    return whole.left(whole.indexOf("<TRIGGERS>") + 30);
}

// The application opens such files as a world at its defaults; check must not pass them off as
// one, nor save that empty world over them.
TEST(CheckCommandNotes, ADamagedWorldDocumentIsNamedAndNeverWritten)
{
    QTemporaryDir folder;
    const QString truncated = folder.filePath(QStringLiteral("truncated.world"));
    ASSERT_TRUE(writeTestFile(truncated, truncatedDemoWorld()));
    const QString stray = folder.filePath(QStringLiteral("stray.world"));
    // Valid XML whose root is WORLD rather than DOCUMENT.
    ASSERT_TRUE(writeTestFile(stray, "<WORLD NAME='stray'/>"));
    const QString out = folder.filePath(QStringLiteral("out.world"));

    struct Case {
        QString path;
        QString reason;
    };
    for (const Case& c : {Case{truncated, QStringLiteral("not a world document: Error parsing "
                                                         "start element tag at offset ")},
                          Case{stray, QStringLiteral("not a world document: no DOCUMENT "
                                                     "element at the root")}}) {
        const QByteArray before = readTestFile(c.path);
        // Each damaged file is checked alone, written to a new path, and written over itself; none
        // of the three may create the output or change the input.
        for (const QStringList& arguments :
             {QStringList{QStringLiteral("check"), c.path},
              QStringList{QStringLiteral("check"), c.path, QStringLiteral("--write"), out},
              QStringList{QStringLiteral("check"), c.path, QStringLiteral("--write"), c.path}}) {
            SCOPED_TRACE(arguments.join(u' ').toStdString());
            const CliRun run = runCli(arguments);
            EXPECT_EQ(run.exitCode, 1);
            // The error names the file, then the reason; the parse error is matched only up to its
            // offset.
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("quorlan-cli: ") + c.path +
                                           QStringLiteral(": ") + c.reason))
                << run.err.toStdString();
            EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
            EXPECT_EQ(readTestFile(c.path), before);
        }
    }
}

// A file that repeated an element was read as holding none of them, and `check --write` wrote
// that loss with exit status 0. Repeated lists are now read whole; a file repeating what it may
// hold once is named as damaged and never written.
TEST(CheckCommandNotes, RepeatedElementsAreReadWholeOrTheFileIsNamedAsDamaged)
{
    struct Case {
        const char* description;
        QByteArray bytes;
        int exitCode;
        QString told; // the start of the summary, or of the error
    };
    // Two sibling TRIGGERS lists, each with one trigger, so reading both yields 2.
    const QByteArray twoLists = "<TRIGGERS><TRIGGER NAME='a'/></TRIGGERS>"
                                "<TRIGGERS><TRIGGER NAME='b'/></TRIGGERS>";
    for (const Case& c : {
             // Without a VERSION attribute the document is reported as version 1; both triggers
             // are counted.
             Case{"world document, two TRIGGERS",
                  "<DOCUMENT TYPE='Quorlan World'><WORLD NAME='w'>" + twoLists +
                      "</WORLD></DOCUMENT>",
                  0,
                  QStringLiteral(": world \"w\" at no address, document version 1, 2 trigger(s)")},
             Case{"world document, two WORLD",
                  "<DOCUMENT TYPE='Quorlan World'><WORLD NAME='a'/><WORLD NAME='b'/></DOCUMENT>", 1,
                  QStringLiteral(": not a world document: 2 WORLD elements in DOCUMENT")},
             Case{"preferences, two TRIGGERS", "<PREFERENCES>" + twoLists + "</PREFERENCES>", 0,
                  QStringLiteral(": preferences version 140, flags \"startupPicker+useKeypad\" "
                                 "(0x82), 0 world(s), 2 universal trigger(s)")},
             Case{"preferences, two roots", "<PREFERENCES/><PREFERENCES/>", 1,
                  QStringLiteral(": damaged preferences: 2 PREFERENCES elements at the root")},
         }) {
        SCOPED_TRACE(c.description);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("file"));
        ASSERT_TRUE(writeTestFile(path, c.bytes));
        const QString out = folder.filePath(QStringLiteral("out"));

        const CliRun run = runCli({QStringLiteral("check"), path, QStringLiteral("--write"), out});
        EXPECT_EQ(run.exitCode, c.exitCode);
        // A summary goes to standard output and an error to standard error.
        const QString told = c.exitCode == 0 ? run.out : run.err;
        EXPECT_TRUE(told.contains(path + c.told)) << told.toStdString();
        // An output file exists exactly when the run succeeded.
        EXPECT_EQ(QFile::exists(out), c.exitCode == 0);
        if (c.exitCode == 0) {
            // Checking the written file again shows that both triggers survived: counted as
            // triggers in a world document and as universal ones in preferences.
            const CliRun reread = runCli({QStringLiteral("check"), out});
            EXPECT_TRUE(reread.out.contains(
                QStringLiteral("2 ") + (c.bytes.startsWith("<DOC") ? "trigger(s)" : "universal")))
                << reread.out.toStdString();
        }
        // The input file's bytes are unchanged in every case.
        EXPECT_EQ(readTestFile(path), c.bytes);
    }
}

QString makeFifo(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("pipe"));
    // Owner-only read and write; an empty path means the pipe could not be made, which the test
    // asserts against.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

// Reading a pipe waited forever for a writer; writing replaced it with a regular file.
TEST(CheckCommandNotes, NeitherReadsNorReplacesWhatIsNotARegularFile)
{
    QTemporaryDir folder;
    const QString fifo = makeFifo(folder);
    ASSERT_FALSE(fifo.isEmpty());

    // Opening a pipe for reading would block until a writer appeared, so the tool must refuse it
    // as not a regular file.
    const CliRun read = runCli({QStringLiteral("check"), fifo});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_EQ(read.err,
              QStringLiteral("quorlan-cli: cannot open %1: not a regular file\n").arg(fifo));

    const CliRun written = runCli({QStringLiteral("check"), sourcePath("examples/demo.world"),
                                   QStringLiteral("--write"), fifo});
    EXPECT_EQ(written.exitCode, 1);
    EXPECT_EQ(written.err,
              QStringLiteral("quorlan-cli: cannot write %1: not a regular file, so it is not "
                             "replaced\n")
                  .arg(fifo));
    // The pipe is still there and was not turned into a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(fifo).exists());
}

// The summary after the file's name.
QString summaryOf(const CliRun& run)
{
    // Drops the file's path so runs on different files can be compared; the result keeps the ": "
    // and the trailing newline.
    return run.out.mid(run.out.indexOf(QStringLiteral(": ")));
}

TEST(CheckCommandPreferences, UpgradesToTheLatestVersionAndReadsBackTheSame)
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.xml"));
    const QString second = folder.filePath(QStringLiteral("second.xml"));

    // Reading the fixture reports version 140; the written copy is at version 200.
    const CliRun upgrade =
        runCli({QStringLiteral("check"), sourcePath("tests/fixtures/preferences.xml"),
                QStringLiteral("--write"), first});
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.err.toStdString();
    EXPECT_TRUE(upgrade.err.isEmpty()) << upgrade.err.toStdString();
    EXPECT_EQ(summaryOf(upgrade),
              ": preferences version 140, flags "
              "\"commandEcho+startupPicker+muteSpeaking+useKeypad+startupEventsWindow\" (0x408b), "
              "2 world(s), 3 universal trigger(s), 2 universal macro(s), 3 colour(s)\n");

    const CliRun reread =
        runCli({QStringLiteral("check"), first, QStringLiteral("--write"), second});
    ASSERT_EQ(reread.exitCode, 0) << reread.err.toStdString();
    // Reading the upgraded file gives the same summary apart from the version.
    EXPECT_EQ(summaryOf(reread), summaryOf(upgrade).replace(QStringLiteral("version 140"),
                                                            QStringLiteral("version 200")));
    const QByteArray written = readTestFile(first);
    // A second write of the upgraded file matches the first byte for byte.
    EXPECT_EQ(readTestFile(second), written);
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<PREFERENCES VERSION=\"200\" "));
    EXPECT_TRUE(written.contains(
        "FLAGS=\"commandEcho+startupPicker+muteSpeaking+useKeypad+startupEventsWindow\""));
    // The world's name is written in UTF-8 with its ampersand escaped.
    EXPECT_TRUE(written.contains("NAME=\"Caf\xC3\xA9 &amp; Dragons\""));
}

TEST(CheckCommandPreferences, TheBundledDefaultsAreBuiltIn)
{
    const CliRun run =
        runCli({QStringLiteral("check"), QStringLiteral(":/StartupPreferences.xml")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(summaryOf(run),
              ": preferences version 200, flags \"startupPicker+useKeypad\" (0x82), "
              "1 world(s), 0 universal trigger(s), 0 universal macro(s), "
              "0 colour(s)\n");
}

TEST(CheckCommandPreferences, PrintsTheReadersNotesAndFailsCleanlyOnWrite)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("old prefs"));
    // Old attributes on the preferences and on a world, with an output path whose folders do not
    // exist.
    ASSERT_TRUE(writeTestFile(file, "<PREFERENCES WINDOW_FRAME='0 0 10 10'><WORLDS>"
                                    "<WORLD NAME='w' BELLSOUND='Ping'/></WORLDS></PREFERENCES>"));
    const QString out = folder.filePath(QStringLiteral("no/such/folder/prefs.xml"));

    const CliRun run = runCli({QStringLiteral("check"), file, QStringLiteral("--write"), out});
    EXPECT_EQ(run.exitCode, 1);
    // Reader notes and the summary still appear on standard output even though the write then
    // fails.
    EXPECT_TRUE(run.out.contains("skipping prefs attribute WINDOW_FRAME\n"));
    EXPECT_TRUE(run.out.contains("skipping world XML attribute BELLSOUND\n"));
    EXPECT_TRUE(run.out.contains("1 world(s)"));
    EXPECT_TRUE(run.err.startsWith("quorlan-cli: cannot write")) << run.err.toStdString();
    EXPECT_EQ(run.err.count(u'\n'), 1);
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
