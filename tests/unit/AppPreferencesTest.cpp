/*
 * Tests AppPreferences: how load chooses among the current file, the legacy file and the default
 * resource, how the PREFERENCES element is parsed and written, and how save guards the file it
 * replaces. RecordingLists stands in for the stores, logging the order of the setter calls and
 * returning the lists for writing. PreferencesFolder gives each case its own temporary folder. The
 * read helper parses bytes directly with parseXML, skipping file selection. The written helper
 * serialises through data() and turns a failure into a marker string, so comparisons fail visibly.
 */
#include "model/AppPreferences.h"
#include "DiagnosticsRecorder.h"
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "TestFiles.h"
#include "worldDocument/Document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <sys/stat.h>

namespace {

// The stores' side of the preferences: what was handed over, and in which order.
class RecordingLists : public PreferencesLists {
public:
    // Each setter logs its name to calls before storing, so tests can check the order of handover
    // and whether anything was handed over at all.
    void setWorlds(std::vector<std::shared_ptr<World>> worlds) override
    {
        calls.append(QStringLiteral("worlds"));
        m_worlds = std::move(worlds);
    }
    void setMacros(std::vector<std::shared_ptr<Macro>> macros) override
    {
        calls.append(QStringLiteral("macros"));
        m_macros = std::move(macros);
    }
    void setTriggers(std::vector<std::shared_ptr<Trigger>> triggers) override
    {
        calls.append(QStringLiteral("triggers"));
        m_triggers = std::move(triggers);
    }
    // A list whose setter never ran reports nullopt; the container tests use that to stand for a
    // store without state.
    std::optional<std::vector<std::shared_ptr<World>>> worlds() const override { return m_worlds; }
    std::optional<std::vector<std::shared_ptr<Trigger>>> triggers() const override
    {
        return m_triggers;
    }
    std::optional<std::vector<std::shared_ptr<Macro>>> macros() const override { return m_macros; }

    // Empty when no worlds were handed over or the list is empty, so load cases can compare names
    // without checking first.
    QString firstWorldName() const
    {
        return m_worlds && !m_worlds->empty() ? m_worlds->front()->name() : QString();
    }

    QStringList calls;

private:
    std::optional<std::vector<std::shared_ptr<World>>> m_worlds;
    std::optional<std::vector<std::shared_ptr<Trigger>>> m_triggers;
    std::optional<std::vector<std::shared_ptr<Macro>>> m_macros;
};

// A preferences folder of the test's own; the shipped defaults stay reachable unless a test
// takes them away.
class PreferencesFolder {
public:
    // m_files is built from m_dir, which is declared first and therefore constructed first;
    // reordering the members would read a directory not yet constructed.
    PreferencesFolder()
        : m_files(PreferencesFiles::inFolder(m_dir.path()))
    {}

    const PreferencesFiles& files() const { return m_files; }
    QString current() const { return m_files.currentPath; }
    QString legacy() const { return m_files.legacyPath; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Includes hidden entries but not . and .., so leftover temporaries or copies show up in
    // comparisons.
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Points the default resource at a path that does not exist, leaving load with no source.
    void withoutDefaults() { m_files.defaultResource = m_dir.filePath("no such resource"); }

private:
    QTemporaryDir m_dir;
    PreferencesFiles m_files;
};

// Attributes are pasted in raw, so callers supply the quoting; with no attributes the tag is
// written with a trailing space.
QByteArray preferencesWith(const QByteArray& attributes, const QByteArray& content = {})
{
    return "<PREFERENCES " + attributes + ">" + content + "</PREFERENCES>";
}

// A WORLDS container holding one named WORLD.
QByteArray worldsNamed(const QByteArray& name)
{
    return "<WORLDS><WORLD NAME='" + name + "'/></WORLDS>";
}

// Reads one PREFERENCES element straight from bytes, as the current file is read.
AppPreferences read(const QByteArray& bytes, RecordingLists& lists)
{
    // An empty PreferencesFiles, since the record here only parses and never touches disk.
    AppPreferences preferences{PreferencesFiles{}};
    preferences.parseXML(XmlSelection::fromBytes(bytes).select(AppPreferences::xmlElementName()),
                         lists);
    return preferences;
}

// Returns the marker <absent> when the root lacks the attribute, so a missing attribute differs
// from an empty one.
QString rootAttribute(const QByteArray& bytes, const char* name)
{
    const auto root = XmlSelection::fromBytes(bytes).select(AppPreferences::xmlElementName());
    for (const XmlAttribute& attribute : root.attributes()) {
        if (attribute.name == QLatin1String(name))
            return attribute.value;
    }
    return QStringLiteral("<absent>");
}

// A failed data() call becomes a marker that no real file matches.
QByteArray written(AppPreferences& preferences, const PreferencesLists& lists)
{
    const Result<QByteArray> bytes = preferences.data(lists);
    return bytes ? *bytes : QByteArray("<write failed>");
}

TEST(AppPreferences, NewRecordHasTheInitialValues)
{
    const AppPreferences preferences{PreferencesFiles{}};
    // A new record carries version 200, the same version toXMLElement writes.
    EXPECT_EQ(preferences.version(), 200);
    EXPECT_FALSE(preferences.continuousSpeechEnabled());
    EXPECT_EQ(preferences.continuousSpeechRate(), 10);
    EXPECT_EQ(preferences.continuousSpeechVoice(), "");
    // The same bits that the FLAGS test reads from "130" and writes as startupPicker+useKeypad.
    EXPECT_EQ(preferences.flags().rawValue(), 0x82u);
    EXPECT_EQ(preferences.lastUpdateSecs(), 0);
    EXPECT_TRUE(preferences.updatingEnabled());
    EXPECT_TRUE(preferences.colorMan().objects.empty());
}

TEST(AppPreferences, LoadTakesTheFirstSourceThatReads)
{
    struct Case {
        const char* name;
        bool current;
        bool legacy;
        bool currentIsAFolder;
        AppPreferences::Source source;
        const char* worldName;
    };
    // Current is preferred over legacy; a current path that is a folder counts as unreadable and
    // falls through to legacy; with neither file the default resource is read.
    for (const Case& c : {
             Case{"both files", true, true, false, AppPreferences::Source::currentFile,
                  "from current"},
             Case{"legacy only", false, true, false, AppPreferences::Source::legacyFile,
                  "from legacy"},
             Case{"unreadable current", false, true, true, AppPreferences::Source::legacyFile,
                  "from legacy"},
             Case{"no files", false, false, false, AppPreferences::Source::defaultResource,
                  "Quorlan Demo World"},
         }) {
        PreferencesFolder folder;
        if (c.current) {
            ASSERT_TRUE(writeTestFile(
                folder.current(), preferencesWith("VERSION='200'", worldsNamed("from current"))));
        }
        // Makes the current path a directory, which load cannot read as a file.
        if (c.currentIsAFolder) {
            ASSERT_TRUE(QDir().mkpath(folder.current()));
        }
        if (c.legacy) {
            ASSERT_TRUE(
                writeTestFile(folder.legacy(), preferencesWith("", worldsNamed("from legacy"))));
        }

        AppPreferences preferences(folder.files());
        RecordingLists lists;
        EXPECT_EQ(preferences.load(lists), c.source) << c.name;
        // The first world's name shows which source was actually parsed, not just which one load
        // reported.
        EXPECT_EQ(lists.firstWorldName(), c.worldName) << c.name;
    }
}

TEST(AppPreferences, WithNothingToReadTheRecordKeepsItsValuesAndStoresAreLeftAlone)
{
    PreferencesFolder folder;
    folder.withoutDefaults();
    AppPreferences preferences(folder.files());
    preferences.setContinuousSpeechRate(3);
    RecordingLists lists;

    // With Source::none no setter reaches the stores. Fields set before load, like the rate of 3,
    // survive along with the initial flags and version.
    EXPECT_EQ(preferences.load(lists), AppPreferences::Source::none);
    EXPECT_TRUE(lists.calls.isEmpty());
    EXPECT_EQ(preferences.flags().rawValue(), 0x82u);
    EXPECT_EQ(preferences.version(), 200);
    EXPECT_EQ(preferences.continuousSpeechRate(), 3);
}

TEST(AppPreferences, ShippedDefaultsHoldTheDemoWorldAsItsDocumentHasIt)
{
    PreferencesFolder folder;
    AppPreferences preferences(folder.files());
    RecordingLists lists;
    ASSERT_EQ(preferences.load(lists), AppPreferences::Source::defaultResource);

    Document demo;
    // The demo world document in the source tree is the reference; both worlds are serialised to
    // bytes and compared.
    ASSERT_TRUE(demo.readFromFile(QStringLiteral(QUORLAN_SOURCE_DIR "/examples/demo.world")));
    ASSERT_TRUE(lists.worlds());
    ASSERT_EQ(lists.worlds()->size(), 1u);
    const auto shipped = lists.worlds()->front()->toXMLElement().toDocumentBytes();
    const auto expected = demo.world()->toXMLElement().toDocumentBytes();
    ASSERT_TRUE(shipped && expected);
    EXPECT_EQ(*shipped, *expected);
    EXPECT_EQ(preferences.flags().rawValue(), 0x82u);
    EXPECT_EQ(preferences.version(), 200);
    // The default resource hands over empty trigger and macro lists rather than leaving them
    // unset.
    EXPECT_EQ(lists.triggers(), std::vector<std::shared_ptr<Trigger>>{});
    EXPECT_EQ(lists.macros(), std::vector<std::shared_ptr<Macro>>{});
}

TEST(AppPreferences, LegacyLineEndMarkersBecomeLineEndsInEveryEncoding)
{
    // In the legacy file &ret; stands for a line end, and it becomes \n in an attribute, a world
    // name and element text alike.
    const QString text = QStringLiteral(
        "<PREFERENCES CONTINUOUS_SPEECH_VOICE='one&ret;two'>"
        "<WORLDS><WORLD NAME='caf\u00e9&ret;bar'><LOGONCMD>connect&ret;guest</LOGONCMD></WORLD>"
        "</WORLDS></PREFERENCES>");
    // The same text in three encodings: UTF-8 without a declaration, UTF-16LE with a byte order
    // mark and declaration, and Latin-1 with a declaration; the é checks that each one is decoded
    // correctly.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QByteArray latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?>" + text.toLatin1();
    for (const QByteArray& bytes :
         {text.toUtf8(),
          QByteArray(utf16(QStringLiteral("<?xml version='1.0' encoding='UTF-16'?>") + text)),
          latin1}) {
        PreferencesFolder folder;
        ASSERT_TRUE(writeTestFile(folder.legacy(), bytes));
        AppPreferences preferences(folder.files());
        RecordingLists lists;
        ASSERT_EQ(preferences.load(lists), AppPreferences::Source::legacyFile);
        // The hex dump identifies which encoding failed.
        EXPECT_EQ(preferences.continuousSpeechVoice(), "one\ntwo") << bytes.toHex().data();
        ASSERT_TRUE(lists.worlds() && lists.worlds()->size() == 1u) << bytes.toHex().data();
        EXPECT_EQ(lists.worlds()->front()->name(), "caf\u00e9\nbar");
        EXPECT_EQ(lists.worlds()->front()->logonCmd(), "connect\nguest");
    }
}

TEST(AppPreferences, OnlyTheLegacyFileHasLineEndMarkers)
{
    PreferencesFolder folder;
    ASSERT_TRUE(
        writeTestFile(folder.current(), preferencesWith("CONTINUOUS_SPEECH_VOICE='a&ret;b'")));
    AppPreferences preferences(folder.files());
    RecordingLists lists;
    ASSERT_EQ(preferences.load(lists), AppPreferences::Source::currentFile);
    // In the current file the marker stays as literal text.
    EXPECT_EQ(preferences.continuousSpeechVoice(), "a&ret;b");
}

TEST(AppPreferences, CurrentFileThatIsNotPreferencesReadsAsEmptyAndLegacyIsNotConsulted)
{
    // Truncated XML, text that is not XML, empty bytes, and a document whose root is not
    // PREFERENCES.
    for (const QByteArray& bytes :
         {QByteArray("<PREFERENCES VERSION='200'><WORLDS>"), QByteArray("not xml at all"),
          QByteArray(), QByteArray("<DOCUMENT TYPE='Quorlan World'><WORLD/></DOCUMENT>")}) {
        PreferencesFolder folder;
        ASSERT_TRUE(writeTestFile(folder.current(), bytes));
        ASSERT_TRUE(writeTestFile(folder.legacy(), preferencesWith("", worldsNamed("legacy"))));
        AppPreferences preferences(folder.files());
        RecordingLists lists;

        // Such a file still counts as the current source, so the legacy file is never read. Three
        // empty lists are handed over as worlds, triggers, macros, and the version is 140 because
        // the file gave none.
        EXPECT_EQ(preferences.load(lists), AppPreferences::Source::currentFile) << bytes.data();
        EXPECT_EQ(lists.calls, (QStringList{"worlds", "triggers", "macros"}));
        EXPECT_EQ(lists.worlds(), std::vector<std::shared_ptr<World>>{});
        EXPECT_EQ(lists.triggers(), std::vector<std::shared_ptr<Trigger>>{});
        EXPECT_EQ(lists.macros(), std::vector<std::shared_ptr<Macro>>{});
        EXPECT_EQ(preferences.version(), 140);
        EXPECT_EQ(preferences.flags().rawValue(), 0x82u);
    }
}

TEST(AppPreferences, SavingOverAFileThatWasNotUnderstoodKeepsACopyOfItFirst)
{
    PreferencesFolder folder;
    const QByteArray mangled = "<PREFERENCES VERSION='200'><WORLDS><WORLD NAME='precious'>";
    ASSERT_TRUE(writeTestFile(folder.current(), mangled));
    // A copy from an earlier run is never replaced.
    ASSERT_TRUE(writeTestFile(folder.current() + ".malformed", "older copy"));

    AppPreferences preferences(folder.files());
    RecordingLists lists;
    ASSERT_EQ(preferences.load(lists), AppPreferences::Source::currentFile);
    // Save first keeps the unparsed bytes beside the new file; the existing .malformed copy is
    // left alone and the next suffix, .malformed-2, is used.
    ASSERT_TRUE(preferences.save(lists));

    EXPECT_EQ(readTestFile(folder.current() + ".malformed"), "older copy");
    EXPECT_EQ(readTestFile(folder.current() + ".malformed-2"), mangled);
    EXPECT_EQ(readTestFile(folder.current()), written(preferences, lists));

    // Once replaced by a file of ours there is nothing more to keep.
    ASSERT_TRUE(preferences.save(lists));
    // The second save adds no copy, and no temporary file is left behind.
    EXPECT_EQ(folder.entries(), (QStringList{"Quorlan2 Prefs", "Quorlan2 Prefs.malformed",
                                             "Quorlan2 Prefs.malformed-2"}));
}

TEST(AppPreferences, SaveIsRefusedWhenWhatIsThereCannotBeKept)
{
    // An unreadable current file (here a folder) falls through to the older sources at load; at
    // save it can be neither copied nor replaced.
    PreferencesFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.current()));
    ASSERT_TRUE(writeTestFile(folder.current() + "/inside", "kept"));
    AppPreferences preferences(folder.files());
    RecordingLists lists;
    // The folder at the current path is skipped, and with no legacy file the defaults are read.
    ASSERT_EQ(preferences.load(lists), AppPreferences::Source::defaultResource);

    // Save fails without touching the folder: its file keeps its bytes and nothing new appears
    // beside it.
    EXPECT_FALSE(preferences.save(lists));
    EXPECT_EQ(readTestFile(folder.current() + "/inside"), "kept");
    EXPECT_EQ(folder.entries(), QStringList{"Quorlan2 Prefs"});
}

TEST(AppPreferences, SavedFileReadsBackTheSame)
{
    PreferencesFolder source;
    // Every root attribute is set away from its initial value, and there is one record of each
    // list plus a colour, so the round trip covers them all.
    ASSERT_TRUE(writeTestFile(
        source.current(),
        preferencesWith("VERSION='150' CONTINUOUS_SPEECH_ENABLED='TRUE' CONTINUOUS_SPEECH_RATE='7' "
                        "CONTINUOUS_SPEECH_VOICE='Fiona' FLAGS='muteSound+debug' "
                        "LAST_UPDATE_CHECK='1700000000' UPDATING_ENABLED='FALSE'",
                        worldsNamed("w") +
                            "<TRIGGERS><TRIGGER NAME='t1'/><TRIGGER NAME='t2'/></TRIGGERS>"
                            "<VARIABLES><MACRO NAME='m' KEY='F1'><VALUE>look</VALUE></MACRO>"
                            "</VARIABLES><COLORS><COLOR NAME='red' RGB='#FF0000'/></COLORS>")));
    AppPreferences preferences(source.files());
    RecordingLists lists;
    ASSERT_EQ(preferences.load(lists), AppPreferences::Source::currentFile);

    // The folder is made on first use.
    PreferencesFolder target;
    const PreferencesFiles nested = PreferencesFiles::inFolder(target.path("config/quorlan"));
    // A separate record copies the fields through setters; its version is never set, and the
    // reread still shows 200.
    AppPreferences saving(nested);
    saving.setContinuousSpeechEnabled(preferences.continuousSpeechEnabled());
    saving.setContinuousSpeechRate(preferences.continuousSpeechRate());
    saving.setContinuousSpeechVoice(preferences.continuousSpeechVoice());
    saving.setFlags(preferences.flags());
    saving.setLastUpdateSecs(preferences.lastUpdateSecs());
    saving.setUpdatingEnabled(preferences.updatingEnabled());
    saving.colorMan() = preferences.colorMan();
    ASSERT_TRUE(saving.save(lists));

    AppPreferences reread(nested);
    RecordingLists rereadLists;
    ASSERT_EQ(reread.load(rereadLists), AppPreferences::Source::currentFile);
    EXPECT_EQ(reread.version(), 200);
    // The source file said 150, but both records write version 200, so the two serialisations can
    // be compared byte for byte.
    EXPECT_EQ(written(reread, rereadLists), written(preferences, lists));
    EXPECT_EQ(readTestFile(nested.currentPath), written(preferences, lists));
    EXPECT_EQ(rereadLists.triggers()->size(), 2u);
    EXPECT_EQ(reread.colorMan().objects.size(), 1u);
    // Save writes only the current file, never the legacy one.
    EXPECT_FALSE(QFile::exists(nested.legacyPath));
}

TEST(AppPreferences, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    PreferencesFolder folder;
    ASSERT_TRUE(writeTestFile(folder.current(), preferencesWith("VERSION='200'")));
    AppPreferences preferences(folder.files());
    RecordingLists lists;
    ASSERT_EQ(preferences.load(lists), AppPreferences::Source::currentFile);
    // A 4000-character voice makes the output larger than the 1024-byte limit below.
    preferences.setContinuousSpeechVoice(QString(4000, u'v'));
    {
        const FileSizeLimit limit(1024);
        EXPECT_FALSE(preferences.save(lists));
    }
    // The old bytes remain, and no partly written temporary is left in the folder.
    EXPECT_EQ(readTestFile(folder.current()), preferencesWith("VERSION='200'"));
    EXPECT_EQ(folder.entries(), QStringList{"Quorlan2 Prefs"});
}

TEST(AppPreferences, SaveReportsWhatCannotBeWritten)
{
    PreferencesFolder folder;
    ASSERT_TRUE(writeTestFile(folder.path("plain file"), "x"));
    RecordingLists lists;
    // A folder below a plain file cannot be created, and a default-constructed PreferencesFiles is
    // tried as well; both saves must fail.
    for (const PreferencesFiles& files :
         {PreferencesFiles::inFolder(folder.path("plain file")), PreferencesFiles{}}) {
        AppPreferences preferences(files);
        EXPECT_FALSE(preferences.save(lists)) << files.currentPath.toStdString();
    }
    // The plain file that blocks the folder is left as it was.
    EXPECT_EQ(readTestFile(folder.path("plain file")), "x");
}

TEST(AppPreferences, FlagsReadAsANumberOrAsNamesAndAreWrittenAsNames)
{
    struct Case {
        QByteArray value;
        std::uint64_t flags;
        const char* writtenAs;
    };
    // Decimal numbers read as raw bits. Names are joined with '+', and a leading or trailing '+'
    // is ignored. Names match case-sensitively, so STARTUPPICKER adds nothing, and hex text reads
    // as zero. Bits without a name, like 32768, stay in the raw value but are not written.
    for (const Case& c :
         {Case{"130", 0x82, "startupPicker+useKeypad"},
          Case{"startupPicker+useKeypad", 0x82, "startupPicker+useKeypad"},
          Case{"+4", 0x4, "muteSound"}, Case{"", 0, ""}, Case{"0x82", 0, ""},
          Case{"debug+STARTUPPICKER+", 0x400, "debug"},
          Case{"16384", 0x4000, "startupEventsWindow"}, Case{"32768", 0x8000, ""}}) {
        RecordingLists lists;
        AppPreferences preferences = read(preferencesWith("FLAGS='" + c.value + "'"), lists);
        EXPECT_EQ(preferences.flags().rawValue(), c.flags) << c.value.data();
        EXPECT_EQ(rootAttribute(written(preferences, lists), "FLAGS"), c.writtenAs)
            << c.value.data();
    }
}

TEST(AppPreferences, AttributeValuesThatDoNotConvertLeaveTheFieldAlone)
{
    struct Case {
        QByteArray attributes;
        int version;
        bool speech;
        int rate;
        qint64 lastUpdate;
        bool updating;
    };
    // A present boolean reads as true only for the exact text TRUE; any other text, lower case
    // included, reads as false, which is why updating goes off. Integers must be whole decimal
    // numbers; -3 and a value past 32 bits are accepted. Anything else, like fast, 3.5 or 1e6,
    // leaves the initial value.
    for (const Case& c : {
             Case{"", 140, false, 10, 0, true},
             Case{"VERSION='200'", 200, false, 10, 0, true},
             Case{"VERSION='abc' CONTINUOUS_SPEECH_RATE='fast'", 140, false, 10, 0, true},
             Case{"CONTINUOUS_SPEECH_ENABLED='TRUE' UPDATING_ENABLED='FALSE'", 140, true, 10, 0,
                  false},
             Case{"CONTINUOUS_SPEECH_ENABLED='true' UPDATING_ENABLED='true'", 140, false, 10, 0,
                  false},
             Case{"CONTINUOUS_SPEECH_ENABLED='1' UPDATING_ENABLED='YES'", 140, false, 10, 0, false},
             Case{"CONTINUOUS_SPEECH_RATE='-3' LAST_UPDATE_CHECK='9000000000'", 140, false, -3,
                  9000000000, true},
             Case{"CONTINUOUS_SPEECH_RATE='3.5' LAST_UPDATE_CHECK='1e6'", 140, false, 10, 0, true},
         }) {
        RecordingLists lists;
        const AppPreferences preferences = read(preferencesWith(c.attributes), lists);
        EXPECT_EQ(preferences.version(), c.version) << c.attributes.data();
        EXPECT_EQ(preferences.continuousSpeechEnabled(), c.speech) << c.attributes.data();
        EXPECT_EQ(preferences.continuousSpeechRate(), c.rate) << c.attributes.data();
        EXPECT_EQ(preferences.lastUpdateSecs(), c.lastUpdate) << c.attributes.data();
        EXPECT_EQ(preferences.updatingEnabled(), c.updating) << c.attributes.data();
    }
}

TEST(AppPreferences, RootIsWrittenWithItsAttributesInOrderAndTheLatestVersion)
{
    struct Case {
        QString voice;
        const char* names;
    };
    // CONTINUOUS_SPEECH_VOICE is written, between the rate and FLAGS, only when the voice is not
    // empty.
    for (const Case& c :
         {Case{QString(), "VERSION CONTINUOUS_SPEECH_ENABLED CONTINUOUS_SPEECH_RATE FLAGS "
                          "LAST_UPDATE_CHECK UPDATING_ENABLED"},
          Case{QStringLiteral("Fiona"),
               "VERSION CONTINUOUS_SPEECH_ENABLED CONTINUOUS_SPEECH_RATE CONTINUOUS_SPEECH_VOICE "
               "FLAGS LAST_UPDATE_CHECK UPDATING_ENABLED"}}) {
        RecordingLists lists;
        // Reads version 120; toXMLElement then raises the record's own version to 200 as a side
        // effect.
        AppPreferences preferences = read(preferencesWith("VERSION='120'"), lists);
        preferences.setContinuousSpeechVoice(c.voice);
        ASSERT_EQ(preferences.version(), 120);

        const XmlElement root = preferences.toXMLElement(lists);
        EXPECT_EQ(preferences.version(), 200);
        QStringList names;
        QStringList values;
        for (const XmlAttribute& attribute : root.attributes()) {
            names.append(attribute.name);
            values.append(attribute.value);
        }
        EXPECT_EQ(names.join(u' '), c.names);
        // Drops the voice value, present only in the second case, so both cases compare the same
        // remaining values.
        values.removeOne(c.voice);
        EXPECT_EQ(values,
                  (QStringList{"200", "FALSE", "10", "startupPicker+useKeypad", "0", "TRUE"}));
    }
}

TEST(AppPreferences, ContainersAreWrittenOnlyForStoresWithRecords)
{
    struct Case {
        const char* name;
        QByteArray content;
        bool readIntoStores;
        const char* children;
    };
    // Lists never handed over (parsing went to discarded) get no container, and empty lists get
    // none either. COLORS appears only when the colour manager holds a colour. Output order is
    // WORLDS, TRIGGERS, VARIABLES, COLORS whatever the input order.
    for (const Case& c : {
             Case{"stores without state", worldsNamed("w"), false, "COLORS"},
             Case{"empty lists", {}, true, ""},
             Case{"every list",
                  worldsNamed("w") + "<VARIABLES><MACRO NAME='m'/></VARIABLES>"
                                     "<TRIGGERS><TRIGGER NAME='t'/></TRIGGERS>",
                  true, "WORLDS TRIGGERS VARIABLES COLORS"},
         }) {
        RecordingLists lists;
        AppPreferences preferences{PreferencesFiles{}};
        const auto root = XmlSelection::fromBytes(preferencesWith("", c.content))
                              .select(AppPreferences::xmlElementName());
        RecordingLists discarded;
        // Parsing into discarded leaves every list in lists at nullopt.
        preferences.parseXML(root, c.readIntoStores ? lists : discarded);
        // Colours live in the record itself, so one is added directly wherever COLORS is expected.
        if (QByteArray(c.children).contains("COLORS"))
            preferences.colorMan().objects.push_back(std::make_shared<QuorColor>());

        const XmlElement element = preferences.toXMLElement(lists);
        QStringList children;
        for (const XmlElement& child : element.children())
            children.append(child.name());
        EXPECT_EQ(children.join(u' '), c.children) << c.name;
    }
}

TEST(AppPreferences, ListsAreHandedOverInFileOrderAndColoursAppended)
{
    RecordingLists lists;
    AppPreferences preferences{PreferencesFiles{}};
    // The colour already in the record stays first, and parsed colours are appended after it.
    preferences.colorMan().objects.push_back(std::make_shared<QuorColor>());
    preferences.parseXML(
        XmlSelection::fromBytes(
            preferencesWith("", "<COLORS><COLOR NAME='c'/></COLORS>"
                                "<VARIABLES><MACRO NAME='m'/></VARIABLES>"
                                "<TRIGGERS><TRIGGER NAME='t1'/><TRIGGER NAME='t2'/></TRIGGERS>" +
                                    worldsNamed("w")))
            .select(AppPreferences::xmlElementName()),
        lists);

    // The file lists colours, macros, triggers and then worlds, yet the setter calls come as
    // worlds, triggers, macros; within a list the records keep file order.
    EXPECT_EQ(lists.calls, (QStringList{"worlds", "triggers", "macros"}));
    ASSERT_EQ(lists.triggers()->size(), 2u);
    EXPECT_EQ(lists.triggers()->at(1)->name(), "t2");
    ASSERT_EQ(preferences.colorMan().objects.size(), 2u);
    EXPECT_EQ(preferences.colorMan().objects[1]->name(), "c");
}

TEST(AppPreferences, UnknownAttributesAreNamedAndTheRestIsRead)
{
    // Captures the diagnostic lines emitted during the parse.
    DiagnosticsRecorder diagnostics;
    RecordingLists lists;
    const AppPreferences preferences =
        read(preferencesWith("WINDOW_FRAME='1 2 3 4' VERSION='200' version='7'"), lists);
    EXPECT_EQ(preferences.version(), 200);
    // Attribute names match case-sensitively, so the lowercase version is unknown and does not
    // override VERSION; each unknown attribute gets one line and parsing continues.
    EXPECT_EQ(diagnostics.lines(), (QStringList{"skipping prefs attribute WINDOW_FRAME",
                                                "skipping prefs attribute version"}));
}

// Parts of a file this version does not read (a newer version's settings, a hand-edited
// attribute) were dropped by the next save, and nothing kept them. The file is now copied aside
// once, before it is first replaced; a file read whole is replaced without a copy.
TEST(AppPreferences, AFileNotReadWholeIsCopiedAsideBeforeItIsReplaced)
{
    struct Case {
        const char* description;
        QByteArray bytes;
        const char* copySuffix; // none: nothing to keep
    };
    const QByteArray known =
        worldsNamed("w") + "<TRIGGERS><TRIGGER NAME='t'><REPLY>hi</REPLY></TRIGGER></TRIGGERS>";
    // The fixture is parsed and written back, giving bytes exactly as this version writes them,
    // colours and SAY elements included.
    RecordingLists fixtureLists;
    AppPreferences fixture =
        read(readTestFile(QUORLAN_SOURCE_DIR "/tests/fixtures/preferences.xml"), fixtureLists);
    const QByteArray asWritten = written(fixture, fixtureLists);
    ASSERT_TRUE(asWritten.contains("<COLORS>") && asWritten.contains("<SAY>"));
    for (const Case& c : {
             // Files read whole, including this version's own output, are replaced without a copy.
             // An unknown attribute or element at any level (root, world, trigger, macro or
             // colour) gets a .not-understood copy. A root that is not PREFERENCES gets a
             // .malformed one.
             Case{"read whole", preferencesWith("VERSION='200'", known), nullptr},
             Case{"as this version writes it", asWritten, nullptr},
             Case{"a newer version's attribute",
                  preferencesWith("VERSION='300' HIGHLIGHT_URLS='TRUE'", known), ".not-understood"},
             Case{"a newer version's element",
                  preferencesWith("VERSION='300'", known + "<HIGHLIGHTS><HIGHLIGHT/></HIGHLIGHTS>"),
                  ".not-understood"},
             Case{"an element inside a world",
                  preferencesWith("", "<WORLDS><WORLD NAME='w'><NOTES>x</NOTES></WORLD></WORLDS>"),
                  ".not-understood"},
             Case{"a trigger attribute",
                  preferencesWith("", "<TRIGGERS><TRIGGER NAME='t' COLOUR='red'/></TRIGGERS>"),
                  ".not-understood"},
             Case{"a macro attribute",
                  preferencesWith("", "<VARIABLES><MACRO NAME='m' DELAY='2'/></VARIABLES>"),
                  ".not-understood"},
             Case{"a colour attribute",
                  preferencesWith("", "<COLORS><COLOR NAME='c' ALPHA='1'/></COLORS>"),
                  ".not-understood"},
             Case{"no PREFERENCES", "<SETTINGS/>", ".malformed"},
         }) {
        SCOPED_TRACE(c.description);
        PreferencesFolder folder;
        ASSERT_TRUE(writeTestFile(folder.current(), c.bytes));
        AppPreferences preferences(folder.files());
        RecordingLists lists;
        ASSERT_EQ(preferences.load(lists), AppPreferences::Source::currentFile);
        ASSERT_TRUE(preferences.save(lists));
        // The second save must make no second copy, and the copy must still hold the original
        // bytes, not those just written.
        ASSERT_TRUE(preferences.save(lists));

        QStringList expected{"Quorlan2 Prefs"};
        if (c.copySuffix) {
            expected << "Quorlan2 Prefs" + QString::fromLatin1(c.copySuffix);
            EXPECT_EQ(readTestFile(folder.current() + QString::fromLatin1(c.copySuffix)), c.bytes);
        }
        EXPECT_EQ(folder.entries(), expected);
        EXPECT_EQ(readTestFile(folder.current()), written(preferences, lists));
    }
}

// Quitting hung for ever: the copy kept of a current file that could not be read opened the pipe
// to read it, which waits for a writer. Should the save wait, the test gives it a writer after a
// while (which ends the wait) and fails.
TEST(AppPreferences, APipeAsThePreferencesFileIsNeitherReadNorReplaced)
{
    PreferencesFolder folder;
    const QString fifo = folder.path("pipe");
    // A named pipe with owner-only read and write; opening it for reading blocks until a writer
    // appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The pipe is tried first as the current file itself and then behind a symbolic link at that
    // path, so the regular-file check has to follow links.
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "symbolic link to a pipe" : "pipe");
        // Clears the previous round's link; in the first round nothing is there.
        QFile::remove(folder.current());
        if (throughLink)
            ASSERT_TRUE(QFile::link(fifo, folder.current()));
        else
            ASSERT_TRUE(QFile::rename(fifo, folder.current()));
        const QString pipe = throughLink ? fifo : folder.current();

        AppPreferences preferences(folder.files());
        RecordingLists lists;
        // Load skips the pipe and falls back to the default resource.
        EXPECT_EQ(preferences.load(lists), AppPreferences::Source::defaultResource);
        // Runs save on another thread so that a blocking open cannot stall the test thread.
        auto save = std::async(std::launch::async, [&] { return preferences.save(lists); });
        const bool answered = save.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        // Opening for writing releases a reader blocked inside save, so get() returns and the
        // failure is reported instead of hanging.
        if (!answered) {
            QFile writer(pipe);
            writer.open(QIODevice::WriteOnly);
        }
        const Result<void> saved = save.get();
        ASSERT_TRUE(answered) << "the save waited for a writer";
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().message.endsWith("not a regular file"))
            << saved.error().message.toStdString();

        // stat follows links, so in both rounds it confirms the pipe is still a FIFO and was not
        // replaced by a regular file.
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(folder.current()).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
        // Moves the pipe back to its own name for the next round; in the link round it never
        // moved.
        if (!throughLink) {
            ASSERT_TRUE(QFile::rename(folder.current(), fifo));
        }
    }
}

TEST(PreferencesFiles, BothFilesLiveInTheChosenFolder)
{
    const PreferencesFiles files = PreferencesFiles::inFolder(QStringLiteral("/tmp/prefs"));
    EXPECT_EQ(files.currentPath, "/tmp/prefs/Quorlan2 Prefs");
    EXPECT_EQ(files.legacyPath, "/tmp/prefs/Quorlan 2.0 Prefs");
    // The default resource is a Qt resource path and does not depend on the chosen folder.
    EXPECT_EQ(files.defaultResource, ":/StartupPreferences.xml");
}

// The headless client once read a folder named after itself and so never saw the user's
// triggers: the folder must not depend on the program's name.
TEST(PreferencesFiles, StandardFolderIsQuorlansWhicheverProgramAsks)
{
    QTemporaryDir configHome;
    ASSERT_TRUE(configHome.isValid());
    // Keeps both the value and whether the variable was set at all, so an unset variable is unset
    // again rather than left empty.
    const QByteArray previousConfigHome = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QString previousName = QCoreApplication::applicationName();
    // Points the XDG config root at the temporary folder so that standard() resolves inside it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));

    const QString folder = QDir(configHome.path()).filePath(QStringLiteral("quorlan"));
    // All three program names must map to the same folder below the config root.
    for (const QString& program : {QStringLiteral("quorlan"), QStringLiteral("quorlan-cli"),
                                   QStringLiteral("quorlan_unit_tests")}) {
        QCoreApplication::setApplicationName(program);
        const PreferencesFiles files = PreferencesFiles::standard();
        EXPECT_EQ(files.currentPath, folder + QStringLiteral("/Quorlan2 Prefs"))
            << program.toStdString();
        EXPECT_EQ(files.legacyPath, folder + QStringLiteral("/Quorlan 2.0 Prefs"))
            << program.toStdString();
        EXPECT_EQ(files.defaultResource, ":/StartupPreferences.xml") << program.toStdString();
    }

    // Restores the application name and the environment so later tests see them unchanged.
    QCoreApplication::setApplicationName(previousName);
    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", previousConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
