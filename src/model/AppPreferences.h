#pragma once

#include "model/ColorMan.h"
#include "model/PreferencesFiles.h"
#include "model/PreferencesLists.h"
#include "model/PrefsFlags.h"
#include "model/Result.h"
#include "model/XmlElement.h"
#include "model/XmlSelection.h"

#include <QByteArray>
#include <QString>

// The application-wide settings and the preferences file that holds them with the world list,
// the universal triggers and macros and the colour table ("PREFERENCES" element). The lists belong
// to their stores and pass through PreferencesLists; the settings stay here. One record for the
// application, held by std::shared_ptr.
class AppPreferences {
public:
    // The version assumed for files that do not say (they come from before "VERSION"), and the
    // version written.
    static constexpr int prevPrefsVersion = 140;
    static constexpr int latestPrefsVersion = 200;

    static QString xmlElementName() { return QStringLiteral("PREFERENCES"); }

    // The source load() took the preferences from.
    enum class Source { currentFile, legacyFile, defaultResource, none };

    explicit AppPreferences(PreferencesFiles files = PreferencesFiles::standard());

    const PreferencesFiles& files() const { return m_files; }

    // The version of the file last read, or latestPrefsVersion once written.
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }

    bool continuousSpeechEnabled() const { return m_continuousSpeechEnabled; }
    void setContinuousSpeechEnabled(bool enabled) { m_continuousSpeechEnabled = enabled; }
    int continuousSpeechRate() const { return m_continuousSpeechRate; }
    void setContinuousSpeechRate(int rate) { m_continuousSpeechRate = rate; }
    // Empty until the user chooses a voice.
    const QString& continuousSpeechVoice() const { return m_continuousSpeechVoice; }
    void setContinuousSpeechVoice(const QString& voice) { m_continuousSpeechVoice = voice; }

    PrefsFlags flags() const { return m_flags; }
    void setFlags(PrefsFlags flags) { m_flags = flags; }

    // Kept and written back for the versions that use them; nothing here looks at them.
    qint64 lastUpdateSecs() const { return m_lastUpdateSecs; }
    void setLastUpdateSecs(qint64 seconds) { m_lastUpdateSecs = seconds; }
    bool updatingEnabled() const { return m_updatingEnabled; }
    void setUpdatingEnabled(bool enabled) { m_updatingEnabled = enabled; }

    ColorMan& colorMan() { return m_colorMan; }
    const ColorMan& colorMan() const { return m_colorMan; }

    // Reads a "PREFERENCES" element: the settings, then the worlds, triggers and macros, each
    // handed to `lists` (an empty selection hands over empty lists), then the colours, which are
    // appended to the table. Unknown attributes are skipped with a diagnostic line.
    void parseXML(const XmlSelection& element, PreferencesLists& lists);

    // The "PREFERENCES" element, marked with the latest version. A list whose store holds no
    // state, or holds an empty list, writes no container.
    XmlElement toXMLElement(const PreferencesLists& lists);

    // The file's bytes: pretty-printed UTF-8.
    Result<QByteArray> data(const PreferencesLists& lists);

    // Replaces the file at `path` only once the new one is completely written.
    Result<void> writeToFile(const QString& path, const PreferencesLists& lists);

    // Reads the current file, else the legacy file, else the shipped defaults; with none of them
    // the record keeps its values. Never fails.
    Source load(PreferencesLists& lists);

    // Writes the current file atomically, creating its folder when needed; on failure the old
    // file stays. The application ignores the outcome.
    //
    // A current file that load() found but did not read whole is copied aside before the first
    // save replaces it, so that nothing the user had is lost unseen: as "<current file>.malformed"
    // when it held no readable preferences (not XML, another kind of document, not readable, or
    // repeating an element it may hold once), as "<current file>.not-understood" when it held
    // parts this version does not read (a newer version's, say). Then "-2", "-3", ... so an older
    // copy is never replaced. When the copy cannot be made (the file is a pipe, say) the save is
    // refused and the file stays as it is.
    Result<void> save(const PreferencesLists& lists);

    static constexpr QStringView malformedCopySuffix = u".malformed";
    static constexpr QStringView notUnderstoodCopySuffix = u".not-understood";

private:
    PreferencesFiles m_files;
    int m_version = latestPrefsVersion;
    bool m_continuousSpeechEnabled = false;
    int m_continuousSpeechRate = 10;
    QString m_continuousSpeechVoice;
    PrefsFlags m_flags{PrefsFlags::startupPicker, PrefsFlags::useKeypad};
    qint64 m_lastUpdateSecs = 0;
    bool m_updatingEnabled = true;
    ColorMan m_colorMan;

    // The suffix of the copy of the current file to keep before it is first replaced; empty when
    // there is nothing to keep.
    QString m_currentFileCopy;

    // The suffix of the copy a current file needs that was read as `document`, or nothing.
    static QString copyNeededFor(const XmlSelection& document, const XmlSelection& root);
};
