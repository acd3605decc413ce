/*
 * Tests SessionLog, which takes its settings from a World through setLogging and then adds each
 * written text to that world's log file, with isOpen telling whether a file is being logged to.
 * Each test gets its own temporary folder, one World and one SessionLog. useLog sets the path,
 * turns logging on and picks the logging type in a single call. The cases cover appending, the
 * header that an overwriting log writes and later looks for, applying settings again or for
 * another world, turning logging off, text that cannot be encoded, a failing write, and paths that
 * the log refuses to open.
 */
#include "output/SessionLog.h"
#include "DiagnosticsRecorder.h"
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

class SessionLogTest : public testing::Test {
protected:
    // Every file a test makes lives in the temporary folder, so it goes away with the fixture.
    QString pathOf(const QString& name) const { return m_folder.filePath(name); }

    // Uses EXPECT_TRUE and not ASSERT_TRUE because gtest allows ASSERT_* only in functions that
    // return void. The default content lets the append test show that bytes already in the file
    // are kept.
    QString existingFile(const QString& name, const QByteArray& bytes = "before\n") const
    {
        const QString path = pathOf(name);
        EXPECT_TRUE(writeTestFile(path, bytes));
        return path;
    }

    // Static and taking the World as a parameter, so the table-driven cases can set up a fresh
    // local World the same way as m_world.
    static void useLog(World& world, const QString& path, LoggingType type)
    {
        world.setLogfilePath(path);
        world.setLoggingEnabled(true);
        world.setLoggingType(type);
    }

    // Declared first so it is destroyed last: m_log and m_world go before the folder and its files
    // are removed.
    QTemporaryDir m_folder;
    World m_world;
    SessionLog m_log;
};

TEST_F(SessionLogTest, AppendModeAddsThePlainTextAsReceived)
{
    const QString path = existingFile(u"session.txt"_s);
    useLog(m_world, path, LoggingType::append);
    m_log.setLogging(m_world);
    ASSERT_TRUE(m_log.isOpen());

    m_log.write(u"hello\r\n"_s);
    m_log.write(u"red\n"_s);
    // A lone carriage return is kept as it is, and ü is written as its two UTF-8 bytes: the log
    // converts no line endings.
    m_log.write(u"lone cr\rü"_s);

    EXPECT_EQ(readTestFile(path), QByteArray("before\nhello\r\nred\nlone cr\r\xc3\xbc"));
}

// What an overwriting log starts its file with, and looks for before it empties one.
const QByteArray header("[QUORLAN] session log, started afresh each session\n");

TEST_F(SessionLogTest, OverwriteModeEmptiesTheFileWhenTheSettingsAreApplied)
{
    // The file starts with the header, so it counts as one an overwriting log started and may be
    // emptied.
    const QString path = existingFile(u"session.log"_s, header + "an older session\n");
    useLog(m_world, path, LoggingType::overwrite);
    m_log.setLogging(m_world);

    ASSERT_TRUE(m_log.isOpen());
    // The header is in place right after setLogging, before anything has been written.
    EXPECT_EQ(readTestFile(path), header);
    m_log.write(u"new\n"_s);
    EXPECT_EQ(readTestFile(path), header + "new\n");
}

TEST_F(SessionLogTest, ApplyingOverwriteAgainRestartsTheLog)
{
    // The file is empty, so the first setLogging writes the header.
    const QString path = existingFile(u"session.log"_s, "");
    useLog(m_world, path, LoggingType::overwrite);
    m_log.setLogging(m_world);
    m_log.write(u"first\n"_s);
    // The file now starts with the header, so applying the same settings again empties it and
    // "first" is lost.
    m_log.setLogging(m_world);
    m_log.write(u"second\n"_s);

    EXPECT_EQ(readTestFile(path), header + "second\n");
}

// A world file can come from anyone: with LOGGINGTYPE="overwrite" and a path to any text file it
// emptied that file and filled it with server text. Overwrite now empties only a file that an
// overwriting log started, or an empty one; anything else is appended to.
TEST_F(SessionLogTest, OverwriteEmptiesOnlyAFileThatAnOverwritingLogStarted)
{
    struct Case {
        const char* description;
        LoggingType type;
        QByteArray before;
        QByteArray after;
    };
    // The header counts only at the very start and only in full: "further down" and "cut short"
    // are appended to. An empty file gets the header, while append never writes one, not even to
    // an empty file.
    for (const Case& c : {
             Case{"the player's notes", LoggingType::overwrite, "my notes\n", "my notes\nnew\n"},
             Case{"the header further down", LoggingType::overwrite, "notes\n" + header,
                  "notes\n" + header + "new\n"},
             Case{"the header cut short", LoggingType::overwrite, header.left(10),
                  header.left(10) + "new\n"},
             Case{"an empty file", LoggingType::overwrite, "", header + "new\n"},
             Case{"an earlier overwriting log", LoggingType::overwrite, header + "old session\n",
                  header + "new\n"},
             Case{"append to an earlier overwriting log", LoggingType::append,
                  header + "old session\n", header + "old session\nnew\n"},
             Case{"append to an empty file", LoggingType::append, "", "new\n"},
         }) {
        SCOPED_TRACE(c.description);
        // Every case reuses the same file name, and existingFile rewrites it with that case's
        // starting bytes.
        const QString path = existingFile(u"session.txt"_s, c.before);
        // A fresh World per case keeps one case's settings from reaching the next.
        World world;
        useLog(world, path, c.type);
        m_log.setLogging(world);
        ASSERT_TRUE(m_log.isOpen());
        m_log.write(u"new\n"_s);
        // Closing before the next case lets that case's setLogging open the rewritten file from
        // scratch.
        m_log.close();

        EXPECT_EQ(readTestFile(path), c.after);
        // The world keeps what its file says, and saves it unchanged.
        EXPECT_EQ(world.loggingType(), c.type);
    }
}

TEST_F(SessionLogTest, ApplyingAnotherWorldClosesThePreviousLog)
{
    const QString first = existingFile(u"first.txt"_s, "");
    const QString second = existingFile(u"second.txt"_s, "");
    useLog(m_world, first, LoggingType::append);
    m_log.setLogging(m_world);
    m_log.write(u"one\n"_s);

    World other;
    useLog(other, second, LoggingType::append);
    // Applying another world's settings has to close the first file: "two" must reach only
    // second.txt.
    m_log.setLogging(other);
    m_log.write(u"two\n"_s);

    EXPECT_EQ(readTestFile(first), QByteArray("one\n"));
    EXPECT_EQ(readTestFile(second), QByteArray("two\n"));
}

TEST_F(SessionLogTest, TurningLoggingOffClosesTheLog)
{
    const QString path = existingFile(u"session.txt"_s, "");
    useLog(m_world, path, LoggingType::append);
    m_log.setLogging(m_world);
    m_world.setLoggingEnabled(false);
    // Applying settings with logging turned off closes the log, and the later write is dropped.
    m_log.setLogging(m_world);
    m_log.write(u"not logged\n"_s);

    EXPECT_FALSE(m_log.isOpen());
    EXPECT_EQ(readTestFile(path), QByteArray());
}

TEST_F(SessionLogTest, TextThatDoesNotEncodeIsSkipped)
{
    const QString path = existingFile(u"session.txt"_s, "");
    useLog(m_world, path, LoggingType::append);
    m_log.setLogging(m_world);
    // QChar(0xd800) is a lone high surrogate with no UTF-8 form. The whole write is dropped, so
    // neither "a" nor "b\n" appears, yet the log stays open for the next text.
    m_log.write(u"a"_s + QChar(0xd800) + u"b\n"_s);
    m_log.write(u"next\n"_s);

    EXPECT_TRUE(m_log.isOpen());
    EXPECT_EQ(readTestFile(path), QByteArray("next\n"));
}

TEST_F(SessionLogTest, AFailedWriteClosesTheLog)
{
    const QString path = existingFile(u"session.txt"_s, "");
    useLog(m_world, path, LoggingType::append);
    m_log.setLogging(m_world);
    {
        // The expected contents show that writes past 8 bytes fail while this object lives.
        const FileSizeLimit limit(8);
        ASSERT_TRUE(limit.applied());
        // "12345\n" is 6 bytes and fits within the 8.
        m_log.write(u"12345\n"_s);
        EXPECT_TRUE(m_log.isOpen());
        // Only "pa" fits in the 2 bytes left. The failing write closes the log.
        m_log.write(u"past the limit\n"_s);
        EXPECT_FALSE(m_log.isOpen());
    }
    // The limit is gone by now, but the log is closed, so "after" is dropped.
    m_log.write(u"after\n"_s);

    EXPECT_EQ(readTestFile(path), QByteArray("12345\npa"));
}

// The kind of thing makeTarget puts at the path a refused case hands to the world.
enum class Target { missing, regularFile, folder, symbolicLink, fifo };

struct RefusedCase {
    const char* description;
    const char* name;
    Target target;
    LoggingType type;
};

// gtest calls this to print a parameter, so a failing case is named by its description.
void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.description;
}

class SessionLogRefusal : public SessionLogTest, public testing::WithParamInterface<RefusedCase> {
protected:
    // What the world's path may reach, left as it was; the path itself is made as the case says.
    QString makeTarget(const RefusedCase& refused)
    {
        // Each case's name is the path the world is given, inside the fixture's folder.
        const QString path = pathOf(QString::fromUtf8(refused.name));
        switch (refused.target) {
        case Target::missing:
            break;
        case Target::regularFile:
            writeTestFile(path, "keep\n");
            break;
        case Target::folder:
            // The folder carries a .log name, so only its kind can be the reason it is refused.
            QDir(m_folder.path()).mkdir(QString::fromUtf8(refused.name));
            break;
        case Target::symbolicLink:
            // The link points to a regular file holding "keep\n", so the test can check that the
            // link's target is left unchanged.
            writeTestFile(pathOf(u"target.txt"_s), "keep\n");
            QFile::link(pathOf(u"target.txt"_s), path);
            break;
        case Target::fifo:
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
            break;
        }
        return path;
    }
};

// Whatever is at the path, setLogging must leave the log closed and write nothing there.
TEST_P(SessionLogRefusal, LeavesTheSessionUnloggedAndTheTargetUntouched)
{
    const RefusedCase& refused = GetParam();
    const QString path = makeTarget(refused);
    useLog(m_world, path, refused.type);
    m_log.setLogging(m_world);
    m_log.write(u"should not land\n"_s);

    EXPECT_FALSE(m_log.isOpen());
    if (refused.target == Target::missing) {
        // A missing file is refused rather than created, in both append and overwrite mode.
        EXPECT_FALSE(QFileInfo::exists(path)) << "the log must not create its file";
    }
    // For a link, it is the file the link points to that must still hold "keep\n".
    const QString kept = refused.target == Target::symbolicLink ? pathOf(u"target.txt"_s) : path;
    if (refused.target == Target::regularFile || refused.target == Target::symbolicLink) {
        EXPECT_EQ(readTestFile(kept), QByteArray("keep\n"));
    }
}

// The names the other tests accept end in .txt or .log. Here a name with no extension, one whose
// last extension is something else, and an upper-case SESSION.TXT are all refused, along with
// folders, links and a fifo.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionLogRefusal,
    testing::Values(
        RefusedCase{"missing file", "absent.txt", Target::missing, LoggingType::append},
        RefusedCase{"missing file, overwrite", "absent.log", Target::missing,
                    LoggingType::overwrite},
        RefusedCase{"no log extension", "profile", Target::regularFile, LoggingType::overwrite},
        RefusedCase{"other extension", "notes.txt.sh", Target::regularFile, LoggingType::append},
        RefusedCase{"extension of another case", "SESSION.TXT", Target::regularFile,
                    LoggingType::overwrite},
        RefusedCase{"folder", "folder.log", Target::folder, LoggingType::overwrite},
        RefusedCase{"symbolic link", "link.txt", Target::symbolicLink, LoggingType::overwrite},
        RefusedCase{"symbolic link, append", "link.log", Target::symbolicLink, LoggingType::append},
        RefusedCase{"fifo", "pipe.txt", Target::fifo, LoggingType::append}));

// enabled and emptyPath switch logging off and empty the path, one at a time or both together.
struct OffCase {
    const char* description;
    bool enabled;
    bool emptyPath;
};

class SessionLogOff : public SessionLogTest, public testing::WithParamInterface<OffCase> {};

TEST_P(SessionLogOff, LeavesTheSessionUnlogged)
{
    const QString path = existingFile(u"session.txt"_s, "keep\n");
    // Overwrite is the type that could empty a file. The file must keep "keep\n" whenever logging
    // is off or there is no path.
    useLog(m_world, GetParam().emptyPath ? QString() : path, LoggingType::overwrite);
    m_world.setLoggingEnabled(GetParam().enabled);
    m_log.setLogging(m_world);

    EXPECT_FALSE(m_log.isOpen());
    EXPECT_EQ(readTestFile(path), QByteArray("keep\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionLogOff,
                         testing::Values(OffCase{"logging off", false, false},
                                         OffCase{"no path", true, true},
                                         OffCase{"off and no path", false, true}));

} // namespace
