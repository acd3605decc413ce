#include "DiagnosticsRecorder.h"
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "model/AppPreferences.h"
#include "model/AtomicFile.h"
#include "model/InMemoryPreferencesLists.h"
#include "output/SessionLog.h"
#include "worldDocument/Document.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

// A full disk was told as "Unknown error". Every save and write now gives the system's reason;
// a write past the file size limit fails the same way, on a real file, with "File too large".
namespace {

constexpr rlim_t limit = 1024;
const QByteArray pastTheLimit(4 * limit, 'x');

struct WriteCase {
    const char* description;
    // The file written to, in `folder`, and what it holds before.
    QString fileName;
    QByteArray before;
    // Writes to `target` past the limit; returns the reason it gave.
    std::function<QString(const QString& target)> write;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.description;
}

QString reasonOf(const Result<void>& outcome)
{
    return outcome ? u"<succeeded>"_s : outcome.error().message;
}

class FailedWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(FailedWrite, SaysWhatHappenedAndKeepsTheOldFile)
{
    const WriteCase& c = GetParam();
    QTemporaryDir folder;
    const QString target = folder.filePath(c.fileName);
    ASSERT_TRUE(writeTestFile(target, c.before));
    QString reason;
    {
        const FileSizeLimit fileSizeLimit(limit);
        ASSERT_TRUE(fileSizeLimit.applied());
        reason = c.write(target);
    }
    EXPECT_TRUE(reason.endsWith(QString::fromUtf8(std::strerror(EFBIG)))) << reason.toStdString();
    EXPECT_EQ(readTestFile(target), c.before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWrite,
    testing::Values(
        WriteCase{"atomic write", u"file"_s, "old",
                  [](const QString& target) {
                      return reasonOf(AtomicFile::write(target, pastTheLimit));
                  }},
        WriteCase{"world document", u"w.world"_s, "old",
                  [](const QString& target) {
                      Document document;
                      auto world = std::make_shared<World>();
                      world->setName(QString::fromLatin1(pastTheLimit));
                      document.setWorld(world);
                      return reasonOf(document.writeToFile(target));
                  }},
        WriteCase{"preferences", PreferencesFiles::currentFileName.toString(), "old",
                  [](const QString& target) {
                      AppPreferences preferences(
                          PreferencesFiles::inFolder(QFileInfo(target).absolutePath()));
                      preferences.setContinuousSpeechVoice(QString::fromLatin1(pastTheLimit));
                      InMemoryPreferencesLists lists;
                      return reasonOf(preferences.save(lists));
                  }},
        // Not preferences, so copied aside before the save replaces it; the copy is too large.
        WriteCase{"copy kept of a preferences file", PreferencesFiles::currentFileName.toString(),
                  "old" + pastTheLimit,
                  [](const QString& target) {
                      AppPreferences preferences(
                          PreferencesFiles::inFolder(QFileInfo(target).absolutePath()));
                      InMemoryPreferencesLists lists;
                      (void)preferences.load(lists);
                      return reasonOf(preferences.save(lists));
                  }},
        WriteCase{"session log", u"session.txt"_s, "old", [](const QString& target) {
                      World world;
                      world.setLogfilePath(target);
                      world.setLoggingEnabled(true);
                      SessionLog log;
                      log.setLogging(world);
                      DiagnosticsRecorder diagnostics;
                      log.write(QString::fromLatin1(pastTheLimit));
                      // What the log wrote up to the limit is the log's, not the old file's.
                      QFile(target).resize(3);
                      return diagnostics.lines().value(0, u"<nothing said>"_s);
                  }}));

} // namespace
