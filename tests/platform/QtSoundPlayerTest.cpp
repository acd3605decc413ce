/*
 * Checks two static helpers of QtSoundPlayer without playing anything: backendFor, which picks a
 * backend from a path, and urlOf, which turns a path into a QUrl. Each BackendForTest case gets a
 * fresh temporary folder holding four files with the content "RIFF" and a directory named
 * folder.wav, so the table can mix existing, missing and directory paths.
 */
#include "platform/QtSoundPlayer.h"
#include "QtPrinters.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

struct BackendCase {
    QString relativePath;
    QtSoundPlayer::Backend backend;
};

// Lets gtest name a failing case by its relative path.
std::ostream& operator<<(std::ostream& out, const BackendCase& backendCase)
{
    return out << backendCase.relativePath.toStdString();
}

class BackendForTest : public testing::TestWithParam<BackendCase> {
protected:
    BackendForTest()
    {
        QDir(m_folder.path()).mkpath(u"folder.wav"_s);
        for (const QString& name : {u"bell.wav"_s, u"BELL.WAV"_s, u"bell.oga"_s, u"bell"_s})
            writeTestFile(m_folder.filePath(name), "RIFF");
    }

    QTemporaryDir m_folder;
};

TEST_P(BackendForTest, PicksByFormatAndPlaysOnlyExistingFiles)
{
    // An empty relative path stays an empty QString instead of becoming the folder's own path.
    const QString path =
        GetParam().relativePath.isEmpty() ? QString() : m_folder.filePath(GetParam().relativePath);
    EXPECT_EQ(QtSoundPlayer::backendFor(path), GetParam().backend);
}

using Backend = QtSoundPlayer::Backend;

// A .wav extension in either case plays as a sound effect, and any other extension or none goes to
// the media player; missing files and a directory named .wav get no backend.
INSTANTIATE_TEST_SUITE_P(Files, BackendForTest,
                         testing::Values(BackendCase{u"bell.wav"_s, Backend::soundEffect},
                                         BackendCase{u"BELL.WAV"_s, Backend::soundEffect},
                                         BackendCase{u"bell.oga"_s, Backend::mediaPlayer},
                                         BackendCase{u"bell"_s, Backend::mediaPlayer},
                                         BackendCase{u"missing.wav"_s, Backend::none},
                                         BackendCase{u"missing.oga"_s, Backend::none},
                                         BackendCase{u"folder.wav"_s, Backend::none},
                                         BackendCase{QString(), Backend::none}));

TEST(QtSoundPlayerTest, BundledClickIsAWaveFileInTheResources)
{
    ASSERT_EQ(QtSoundPlayer::backendFor(QtSoundPlayer::clickFile()), Backend::soundEffect);
    const QByteArray click = readTestFile(QtSoundPlayer::clickFile());
    EXPECT_TRUE(click.startsWith("RIFF"));
    // In a RIFF file bytes 8 to 11 name the form type, which for a wave file is "WAVE".
    EXPECT_EQ(click.mid(8, 4), "WAVE");
}

struct UrlCase {
    QString path;
    QUrl url;
};

class UrlOfTest : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlOfTest, ReadsResourcesAndLocalFiles)
{
    EXPECT_EQ(QtSoundPlayer::urlOf(GetParam().path), GetParam().url);
}

// Resource paths starting ":/" become qrc URLs; local paths become file URLs with the space and
// "#" percent-encoded.
INSTANTIATE_TEST_SUITE_P(
    Paths, UrlOfTest,
    testing::Values(UrlCase{u":/sounds/Click.wav"_s, QUrl(u"qrc:/sounds/Click.wav"_s)},
                    UrlCase{u"/usr/share/sounds/a b.oga"_s,
                            QUrl(u"file:///usr/share/sounds/a%20b.oga"_s)},
                    UrlCase{u"/tmp/#1.wav"_s, QUrl(u"file:///tmp/%231.wav"_s)}));

} // namespace
