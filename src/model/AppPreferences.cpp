#include "model/AppPreferences.h"

#include "model/AsideCopy.h"
#include "model/AtomicFile.h"
#include "model/Diagnostics.h"
#include "model/MacroMan.h"
#include "model/NumberText.h"
#include "model/TriggerMan.h"
#include "model/WholeFile.h"
#include "model/WorldMan.h"

#include <QDir>
#include <QFileInfo>
#include <QStringConverter>

#include <optional>
#include <utility>

namespace {

// Version 1 wrote a line end inside a value as "&ret;". It becomes a character reference rather
// than a bare line feed: XML reads a bare line feed inside an attribute value as a space, and the
// attribute values are where these line ends live.
XmlSelection legacyDocument(QByteArray bytes)
{
    static constexpr QLatin1StringView lineEndMarker("&ret;");
    static constexpr QLatin1StringView lineEnd("&#10;");
    const auto encoding = QStringConverter::encodingForData(bytes, u'<');
    if (!encoding || *encoding == QStringConverter::Utf8) {
        // Byte-wise, so that the encoding an eight-bit file declares is still honoured.
        bytes.replace(lineEndMarker, lineEnd);
        return XmlSelection::fromBytes(bytes);
    }
    QStringDecoder decode(*encoding);
    QString text = decode(bytes);
    text.replace(lineEndMarker, lineEnd);
    return XmlSelection::fromText(text);
}

} // namespace

AppPreferences::AppPreferences(PreferencesFiles files)
    : m_files(std::move(files))
{}

void AppPreferences::parseXML(const XmlSelection& element, PreferencesLists& lists)
{
    m_version = prevPrefsVersion;
    for (const XmlAttribute& attribute : element.attributes()) {
        const QString& value = attribute.value;
        if (attribute.name == u"VERSION") {
            if (const auto number = NumberText::toInteger<int>(value))
                m_version = *number;
        } else if (attribute.name == u"FLAGS") {
            // Older files store the bits as a number; a negative one is its two's complement.
            if (const auto number = NumberText::toInt64(value))
                m_flags = PrefsFlags(static_cast<std::uint64_t>(*number));
            else
                m_flags = PrefsFlags::fromFlagString(value);
        } else if (attribute.name == u"LAST_UPDATE_CHECK") {
            if (const auto number = NumberText::toInt64(value))
                m_lastUpdateSecs = *number;
        } else if (attribute.name == u"CONTINUOUS_SPEECH_ENABLED") {
            m_continuousSpeechEnabled = value == u"TRUE";
        } else if (attribute.name == u"CONTINUOUS_SPEECH_RATE") {
            if (const auto number = NumberText::toInteger<int>(value))
                m_continuousSpeechRate = *number;
        } else if (attribute.name == u"CONTINUOUS_SPEECH_VOICE") {
            m_continuousSpeechVoice = value;
        } else if (attribute.name == u"UPDATING_ENABLED") {
            m_updatingEnabled = value == u"TRUE";
        } else {
            Diagnostics::print(u"skipping prefs attribute ", attribute.name);
            element.noteSkippedAttribute(attribute.name);
        }
    }

    WorldMan worlds;
    worlds.parseXML(element);
    lists.setWorlds(std::move(worlds.objects));
    TriggerMan triggers;
    triggers.parseXML(element);
    lists.setTriggers(std::move(triggers.objects));
    MacroMan macros;
    macros.parseXML(element);
    lists.setMacros(std::move(macros.objects));
    m_colorMan.parseXML(element);
}

XmlElement AppPreferences::toXMLElement(const PreferencesLists& lists)
{
    m_version = latestPrefsVersion;
    XmlElement root(xmlElementName());
    const auto add = [&root](const char* name, const QString& value) {
        root.addAttribute(QString::fromLatin1(name), value);
    };
    add("VERSION", QString::number(m_version));
    add("CONTINUOUS_SPEECH_ENABLED", XmlElement::booleanText(m_continuousSpeechEnabled));
    add("CONTINUOUS_SPEECH_RATE", QString::number(m_continuousSpeechRate));
    if (!m_continuousSpeechVoice.isEmpty())
        add("CONTINUOUS_SPEECH_VOICE", m_continuousSpeechVoice);
    add("FLAGS", m_flags.flagString());
    add("LAST_UPDATE_CHECK", QString::number(m_lastUpdateSecs));
    add("UPDATING_ENABLED", XmlElement::booleanText(m_updatingEnabled));

    const auto addContainer = [&root](XmlElement container) {
        if (container.childCount() > 0)
            root.addChild(std::move(container));
    };
    if (auto worlds = lists.worlds())
        addContainer(WorldMan(std::move(*worlds)).toXMLElement());
    if (auto triggers = lists.triggers())
        addContainer(TriggerMan(std::move(*triggers)).toXMLElement());
    if (auto macros = lists.macros())
        addContainer(MacroMan(std::move(*macros)).toXMLElement());
    addContainer(m_colorMan.toXMLElement());
    return root;
}

Result<QByteArray> AppPreferences::data(const PreferencesLists& lists)
{
    return toXMLElement(lists).toDocumentBytes();
}

Result<void> AppPreferences::writeToFile(const QString& path, const PreferencesLists& lists)
{
    if (path.isEmpty())
        return Error{QStringLiteral("There is no preferences file to write.")};
    const Result<QByteArray> bytes = data(lists);
    if (!bytes)
        return bytes.error();
    return AtomicFile::write(path, *bytes);
}

AppPreferences::Source AppPreferences::load(PreferencesLists& lists)
{
    if (const auto bytes = WholeFile::read(m_files.currentPath)) {
        // A current file that is there counts as read even when nothing in it is understood, so
        // the older sources never take over from it; see save() for what keeps it from being lost.
        const XmlSelection document = XmlSelection::fromBytes(*bytes);
        const XmlSelection root = document.selectOne(xmlElementName());
        parseXML(root, lists);
        m_currentFileCopy = copyNeededFor(document, root);
        return Source::currentFile;
    }
    // Unreadable is not absent: whatever is there is not ours to replace unseen.
    const QFileInfo current(m_files.currentPath);
    m_currentFileCopy =
        current.exists() || current.isSymLink() ? malformedCopySuffix.toString() : QString();

    if (const auto bytes = WholeFile::read(m_files.legacyPath)) {
        parseXML(legacyDocument(*bytes).select(xmlElementName()), lists);
        return Source::legacyFile;
    }
    if (const auto bytes = WholeFile::read(m_files.defaultResource)) {
        parseXML(XmlSelection::fromBytes(bytes->trimmed()).select(xmlElementName()), lists);
        return Source::defaultResource;
    }
    return Source::none;
}

QString AppPreferences::copyNeededFor(const XmlSelection& document, const XmlSelection& root)
{
    if (root.isEmpty() || !document.repeatedElements().isEmpty())
        return malformedCopySuffix.toString();
    // Left out by this version's readers (a newer version's settings, say), so gone once the file
    // is written again.
    if (const QStringList unread = document.unreadParts(); !unread.isEmpty()) {
        Diagnostics::print(u"preferences not read: ", unread.join(QStringLiteral(", ")));
        return notUnderstoodCopySuffix.toString();
    }
    return {};
}

Result<void> AppPreferences::save(const PreferencesLists& lists)
{
    if (m_files.currentPath.isEmpty())
        return Error{QStringLiteral("There is no preferences folder.")};
    if (!m_currentFileCopy.isEmpty()) {
        const Result<QString> kept = AsideCopy::keep(m_files.currentPath, m_currentFileCopy);
        if (!kept)
            return kept.error();
        Diagnostics::print(u"kept the preferences file as it was in ", *kept);
        m_currentFileCopy.clear();
    }
    const QString folder = QFileInfo(m_files.currentPath).absolutePath();
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("Cannot create the preferences folder %1.").arg(folder)};
    return writeToFile(m_files.currentPath, lists);
}
