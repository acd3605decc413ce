#include "QtPrinters.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUORLAN_CLI_PATH), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString sourcePath(const char* relative)
{
    return QStringLiteral(QUORLAN_SOURCE_DIR "/") + QString::fromLatin1(relative);
}

class CheckCommand : public testing::TestWithParam<const char*> {};

TEST_P(CheckCommand, SavedDocumentIsByteForByteTheOriginal)
{
    QTemporaryDir folder;
    const QString original = sourcePath(GetParam());
    const QString out = folder.filePath(QStringLiteral("out.world"));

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
    const QString out = folder.filePath(QStringLiteral("no/such/folder/out.world"));
    const CliRun run = runCli({QStringLiteral("check"), sourcePath("examples/demo.world"),
                               QStringLiteral("--write"), out});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("cannot write")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
