/*
 * Tests the static helpers behind the world settings panes. EchoSettings maps world flags to three
 * echo radio buttons and maps a chosen radio back to flags. LogFileSettings adds a .txt suffix,
 * explains why a session would not be logged, and creates log files. ConnectionInput parses ports
 * and pasted addresses, and FontPopupEntries builds a font popup's entries and selection. Each
 * test runs a table of inputs through one function and prints the input on failure; the file tests
 * work inside a QTemporaryDir.
 */
#include "QtPrinters.h"
#include "state/ConnectionInput.h"
#include "state/EchoSettings.h"
#include "state/FontPopupEntries.h"
#include "state/LogFileSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Radios = EchoSettings::Radios;
using Choice = EchoSettings::Choice;

// One row: the world flags and the three radio states expected from them.
struct RadiosCase {
    WorldFlags flags;
    Radios expected;
};

// The first radio is on only when neither echo flag is set. With both set, the second and third
// are on together. Unrelated flags such as ansi and html have no effect.
TEST(EchoSettingsRadios, ShowWhatTheFlagsHold)
{
    const RadiosCase cases[] = {
        {WorldFlags{}, {true, false, false}},
        {WorldFlags{WorldFlags::echoCR}, {false, true, false}},
        {WorldFlags{WorldFlags::echoCmds}, {false, false, true}},
        {WorldFlags{WorldFlags::echoCmds, WorldFlags::echoCR}, {false, true, true}},
        {WorldFlags{WorldFlags::ansi, WorldFlags::html}, {true, false, false}},
    };
    for (const RadiosCase& c : cases) {
        const Radios radios = EchoSettings::radiosFor(c.flags);
        EXPECT_EQ(radios, c.expected) << c.flags.rawValue();
    }
}

// One row: the flags before, the radio picked, and the flags expected after.
struct ChoiceCase {
    WorldFlags before;
    Choice choice;
    WorldFlags expected;
};

// The result keeps every non-echo flag and holds at most one echo flag, even when both were set
// before; for example, ansi+echoCmds+echoCR with echoCROnly gives ansi+echoCR.
TEST(EchoSettingsChoice, LeavesExactlyOneEchoFlagOrNoneAndKeepsTheOthers)
{
    const WorldFlags both{WorldFlags::ansi, WorldFlags::echoCmds, WorldFlags::echoCR};
    const ChoiceCase cases[] = {
        {both, Choice::noEcho, WorldFlags{WorldFlags::ansi}},
        {both, Choice::echoCROnly, WorldFlags{WorldFlags::ansi, WorldFlags::echoCR}},
        {both, Choice::echoAll, WorldFlags{WorldFlags::ansi, WorldFlags::echoCmds}},
        {WorldFlags{WorldFlags::echoCR}, Choice::echoAll, WorldFlags{WorldFlags::echoCmds}},
        {WorldFlags{WorldFlags::html}, Choice::echoCROnly,
         WorldFlags{WorldFlags::html, WorldFlags::echoCR}},
    };
    // Comparing raw values makes a failure print plain numbers, and the choice is printed as its
    // integer.
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(EchoSettings::flagsAfter(c.before, c.choice).rawValue(), c.expected.rawValue())
            << c.before.rawValue() << " choice " << static_cast<int>(c.choice);
}

TEST(LogFileSuffix, ANameWithoutOneGetsTxt)
{
    const std::pair<QString, QString> cases[] = {
        {u"/logs/castle"_s, u"/logs/castle.txt"_s},
        {u"/logs/castle."_s, u"/logs/castle.txt"_s},
        {u"/logs/castle.txt"_s, u"/logs/castle.txt"_s},
        {u"/logs/castle.log"_s, u"/logs/castle.log"_s},
        {u"/logs/castle.md"_s, u"/logs/castle.md"_s},
        {u"/logs.d/castle"_s, u"/logs.d/castle.txt"_s},
        {QString(), QString()},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(LogFileSettings::withLogSuffix(typed), expected) << typed.toStdString();
}

// Sets up one file of each kind on disk so every reason can be produced, with each case matched by
// a fragment of the reason text.
TEST(LogFileReason, SaysWhyASessionWouldNotBeLogged)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString existing = dir.filePath(u"castle.txt"_s);
    const QString otherSuffix = dir.filePath(u"castle.md"_s);
    const QString link = dir.filePath(u"link.txt"_s);
    const QString subfolder = dir.filePath(u"folder.log"_s);
    ASSERT_TRUE(LogFileSettings::createLogFile(existing));
    ASSERT_TRUE(LogFileSettings::createLogFile(otherSuffix));
    // On Unix QFile::link makes a symbolic link, which must be rejected even though its target is
    // a valid log file.
    ASSERT_TRUE(QFile::link(existing, link));
    // A folder named with a .log suffix passes the suffix check, so only the not-a-plain-file
    // reason can reject it.
    ASSERT_TRUE(dir.mkdir(u"folder.log"_s));

    const struct {
        bool enabled;
        QString path;
        const char* reasonHolds;
    } cases[] = {
        {true, existing, ""},
        {false, existing, "switched off"},
        {true, QString(), "no log file"},
        {true, otherSuffix, "must end in"},
        {true, link, "a link"},
        {true, dir.filePath(u"missing.txt"_s), "does not exist"},
        {true, subfolder, "not a plain file"},
    };
    for (const auto& c : cases) {
        const QString reason = LogFileSettings::whyNotLogged(c.enabled, c.path);
        // An empty fragment means no reason is expected; it is tested apart because contains with
        // an empty fragment would match any text.
        if (*c.reasonHolds == '\0')
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        else
            EXPECT_TRUE(reason.contains(QLatin1String(c.reasonHolds))) << reason.toStdString();
    }
}

// createLogFile makes a missing file empty and leaves an existing one untruncated. A missing
// parent folder gives a failed Result that carries a message.
TEST(LogFileCreation, MakesTheNamedFileEmptyAndNeverEmptiesAnExistingOne)
{
    QTemporaryDir folder;
    const QString fresh = QDir(folder.path()).filePath(u"new.txt"_s);
    ASSERT_TRUE(LogFileSettings::createLogFile(fresh));
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(QFileInfo(fresh).size(), 0);

    {
        QFile file(fresh);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // "kept\n" is five bytes, the size expected after the second createLogFile.
        file.write("kept\n");
    }
    ASSERT_TRUE(LogFileSettings::createLogFile(fresh));
    EXPECT_EQ(QFileInfo(fresh).size(), 5);

    const Result<void> refused =
        LogFileSettings::createLogFile(QDir(folder.path()).filePath(u"no/such/folder/x.txt"_s));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.error().message.isEmpty());
}

// Surrounding spaces are trimmed. Any sign, + included, is refused, and so are 0, 65536, trailing
// letters, an empty text and a number too big for 64 bits.
TEST(ConnectionPort, AcceptsOnlyOneTo65535)
{
    const std::pair<QString, std::optional<quint32>> cases[] = {
        {u"23"_s, 23u},
        {u" 4000 "_s, 4000u},
        {u"1"_s, 1u},
        {u"65535"_s, 65535u},
        {u"0"_s, std::nullopt},
        {u"65536"_s, std::nullopt},
        {u"-5"_s, std::nullopt},
        {u"+5"_s, std::nullopt},
        {u"23a"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ConnectionInput::portFrom(text), expected) << text.toStdString();
}

TEST(ConnectionAddress, APastedAddressIsSplitIntoHostAndPort)
{
    using Address = ConnectionInput::Address;
    const std::pair<QString, Address> cases[] = {
        {u"mud.example.org"_s, {u"mud.example.org"_s, std::nullopt}},
        {u"  mud.example.org  "_s, {u"mud.example.org"_s, std::nullopt}},
        {u"telnet://mud.example.org:4000"_s, {u"mud.example.org"_s, 4000u}},
        {u"TELNET://mud.example.org:4000/"_s, {u"mud.example.org"_s, 4000u}},
        {u"mud.example.org:23"_s, {u"mud.example.org"_s, 23u}},
        {u"telnet://mud.example.org"_s, {u"mud.example.org"_s, std::nullopt}},
        {u"::1"_s, {u"::1"_s, std::nullopt}},
        {u"mud.example.org:70000"_s, {u"mud.example.org:70000"_s, std::nullopt}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ConnectionInput::addressFrom(text), expected) << text.toStdString();
}

} // namespace

namespace {

// A world font found in the installed list, matched without regard to case, selects that entry
// under its installed spelling. A missing font goes first, labelled "(not installed)" but keeping
// its own name. An empty world font selects nothing, giving -1.
TEST(FontPopupEntries, AFamilyTheDesktopLacksIsListedFirstAndMarked)
{
    using Entry = FontPopupEntries::Entry;
    const QStringList installed{u"DejaVu Sans Mono"_s, u"Liberation Serif"_s};
    const struct {
        QString world;
        std::vector<Entry> entries;
        int selected;
    } cases[] = {
        {u"Liberation Serif"_s,
         {{u"DejaVu Sans Mono"_s, u"DejaVu Sans Mono"_s},
          {u"Liberation Serif"_s, u"Liberation Serif"_s}},
         1},
        {u"dejavu sans mono"_s,
         {{u"DejaVu Sans Mono"_s, u"DejaVu Sans Mono"_s},
          {u"Liberation Serif"_s, u"Liberation Serif"_s}},
         0},
        {u"Monaco"_s,
         {{u"Monaco (not installed)"_s, u"Monaco"_s},
          {u"DejaVu Sans Mono"_s, u"DejaVu Sans Mono"_s},
          {u"Liberation Serif"_s, u"Liberation Serif"_s}},
         0},
        {QString(),
         {{u"DejaVu Sans Mono"_s, u"DejaVu Sans Mono"_s},
          {u"Liberation Serif"_s, u"Liberation Serif"_s}},
         -1},
    };
    for (const auto& c : cases) {
        const std::vector<Entry> entries = FontPopupEntries::entriesFor(installed, c.world);
        EXPECT_TRUE(entries == c.entries) << c.world.toStdString();
        EXPECT_EQ(FontPopupEntries::indexOf(entries, c.world), c.selected) << c.world.toStdString();
    }
}

} // namespace
