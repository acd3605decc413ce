/*
 * Tests WholeFile::read and AtomicFile::write against regular files, symbolic links, device nodes,
 * folders and named pipes on a POSIX system. Helpers create a named pipe, unwrap a read result
 * with a fallback, and check with lstat whether a path is itself a pipe. Each refusal is checked
 * by its exact error message. The write tests also check that a refused target is left as it was.
 */
#include "model/WholeFile.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "model/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// A named pipe in the folder: opening it to read waits for a writer, forever if none comes.
QString makeFifo(const QTemporaryDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    // An empty path means mkfifo failed; callers assert that it is not empty before using it.
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        return {};
    return path;
}

QByteArray bytesOr(const Result<QByteArray>& read, const QByteArray& otherwise = {})
{
    // A failed read gives the fallback, empty by default, so the comparison fails showing a value
    // instead of dereferencing an error.
    return read ? *read : otherwise;
}

bool isFifo(const QString& path)
{
    // lstat does not follow symbolic links, so this reports on the path itself, not on what a link
    // points to.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

TEST(WholeFile, ReadsARegularFileAndOneThroughASymbolicLink)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"w.world"_s);
    ASSERT_TRUE(writeTestFile(path, "contents"));
    const QString link = folder.filePath(u"link.world"_s);
    ASSERT_TRUE(QFile::link(path, link));

    EXPECT_EQ(bytesOr(WholeFile::read(path)), "contents");
    EXPECT_EQ(bytesOr(WholeFile::read(link)), "contents");
    // A path starting with ":/" is a Qt resource, which read must also accept. Only success is
    // checked here.
    EXPECT_TRUE(WholeFile::read(u":/StartupPreferences.xml"_s));
}

// A folder or /dev/null read as an empty file; /dev/zero ran until memory ran out.
TEST(WholeFile, RefusesWhatIsNotARegularFile)
{
    QTemporaryDir folder;
    for (const QString& path : {u"/dev/null"_s, u"/dev/zero"_s, folder.path()}) {
        SCOPED_TRACE(path.toStdString());
        const Result<QByteArray> bytes = WholeFile::read(path);
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error().message, u"not a regular file"_s);
    }
}

// Reading a pipe waited for a writer forever. Should it wait, the test gives it one after a while
// (which ends the read) and fails.
TEST(WholeFile, RefusesAPipeAtOnce)
{
    QTemporaryDir folder;
    const QString fifo = makeFifo(folder, u"pipe"_s);
    ASSERT_FALSE(fifo.isEmpty());
    const QString linkToFifo = folder.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));

    for (const QString& path : {fifo, linkToFifo}) {
        SCOPED_TRACE(path.toStdString());
        // Reads on another thread so that a blocked open cannot hang the test thread; the wait
        // gives it 5 seconds.
        auto read = std::async(std::launch::async, [path] { return WholeFile::read(path); });
        const bool answered = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!answered) {
            // Opening the write end releases the reader's blocked open, so get() returns. The
            // future's destructor would otherwise block forever when the scope ends.
            QFile writer(fifo);
            writer.open(QIODevice::WriteOnly);
        }
        const Result<QByteArray> bytes = read.get();
        ASSERT_TRUE(answered) << "the read waited for a writer";
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error().message, u"not a regular file"_s);
    }
}

TEST(WholeFile, RefusesAFileOverTheSizeLimit)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"huge.world"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit: 64 MiB is 67108864 bytes, so the message reports 67108865.
    ASSERT_TRUE(file.resize(WholeFile::maximumSize + 1)); // sparse: costs no disk
    file.close();

    const Result<QByteArray> bytes = WholeFile::read(path);
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().message, u"too large (67108865 bytes; the limit is 64 MiB)"_s);

    // A file of exactly the limit is accepted and read in full.
    ASSERT_TRUE(file.resize(WholeFile::maximumSize));
    EXPECT_EQ(bytesOr(WholeFile::read(path)).size(), WholeFile::maximumSize);
}

TEST(AtomicFile, ReplacesARegularFileAndTheFileBehindASymbolicLink)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"w.world"_s);
    ASSERT_TRUE(writeTestFile(path, "old"));
    const QString link = folder.filePath(u"link.world"_s);
    ASSERT_TRUE(QFile::link(path, link));

    ASSERT_TRUE(AtomicFile::write(path, "new"));
    EXPECT_EQ(readTestFile(path), "new");

    ASSERT_TRUE(AtomicFile::write(link, "newer"));
    EXPECT_EQ(readTestFile(path), "newer");
    // Writing through the link replaced the target's contents and left the link as a link.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A device node became a regular file when saved over.
TEST(AtomicFile, RefusesToReplaceWhatIsNotARegularFile)
{
    QTemporaryDir folder;
    const QString fifo = makeFifo(folder, u"pipe"_s);
    ASSERT_FALSE(fifo.isEmpty());
    const QString linkToFifo = folder.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const QString subfolder = folder.filePath(u"sub"_s);
    ASSERT_TRUE(QDir().mkdir(subfolder));

    for (const QString& path : {fifo, linkToFifo, subfolder}) {
        SCOPED_TRACE(path.toStdString());
        const Result<void> written = AtomicFile::write(path, "bytes");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message, u"not a regular file, so it is not replaced"_s);
    }
    EXPECT_TRUE(isFifo(fifo));
    EXPECT_TRUE(QFileInfo(linkToFifo).isSymLink());
    EXPECT_TRUE(QFileInfo(subfolder).isDir());
    // Only the pipe and the link are counted, so the refused writes left no stray files behind in
    // the folder.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(), 2);
}

} // namespace
