#include "reactions/speech/SoundLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sound themes keep descriptions ("index.theme") beside their sounds; only the sounds are
// offered.
bool isSoundFile(const QFileInfo& entry)
{
    static const QStringList soundSuffixes{u"oga"_s,  u"ogg"_s, u"opus"_s, u"wav"_s,
                                           u"flac"_s, u"mp3"_s, u"aif"_s,  u"aiff"_s};
    return entry.isFile() && soundSuffixes.contains(entry.suffix(), Qt::CaseInsensitive);
}

} // namespace

QStringList SoundLibrary::standardFolders()
{
    return {QDir::homePath() + u"/.local/share/sounds"_s, u"/usr/local/share/sounds"_s,
            u"/usr/share/sounds"_s};
}

SoundLibrary::SoundLibrary(QString clickFile, QStringList folders)
    : m_clickFile(std::move(clickFile))
    , m_folders(std::move(folders))
{}

QStringList SoundLibrary::soundNames()
{
    rescan();
    QStringList names{clickName.toString()};
    for (const Sound& sound : m_sounds)
        names.append(sound.name);
    return names;
}

std::optional<QString> SoundLibrary::fileOf(const QString& name)
{
    if (name == clickName)
        return m_clickFile.isEmpty() ? std::nullopt : std::optional<QString>(m_clickFile);
    if (!m_scanned)
        rescan();
    const auto found = std::find_if(m_sounds.begin(), m_sounds.end(),
                                    [&](const Sound& sound) { return sound.name == name; });
    if (found == m_sounds.end())
        return std::nullopt;
    return found->filePath;
}

void SoundLibrary::rescan()
{
    m_sounds.clear();
    for (const QString& folder : std::as_const(m_folders))
        addFolder(folder);
    m_scanned = true;
}

// Depth first, in name order, so the list reads the same on every run. Linked folders are not
// entered: a link back up the tree would never end.
void SoundLibrary::addFolder(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            addFolder(entry.filePath());
        else if (isSoundFile(entry))
            m_sounds.push_back({entry.completeBaseName(), entry.filePath()});
    }
}
