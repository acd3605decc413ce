#include "app/WindowStateFile.h"

#include "model/AsideCopy.h"
#include "model/AtomicFile.h"
#include "model/WholeFile.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Qt drops what it cannot read (a line without "=", a stray byte, a value of a type it does not
// know) mostly without saying so; what it would write back shows it. A file Qt wrote itself reads
// back byte for byte.
bool readsBackWhole(const QByteArray& bytes)
{
    const QTemporaryDir folder;
    const QString trial = folder.filePath(QStringLiteral("trial.conf"));
    if (!folder.isValid() || !AtomicFile::write(trial, bytes))
        return false;
    {
        QSettings settings(trial, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            return false;
        // A change, written and undone, so that Qt writes the file again as it read it. (A change
        // undone before it is written writes nothing.)
        const QString key = QStringLiteral("quorlan-read-back");
        settings.setValue(key, true);
        settings.sync();
        settings.remove(key);
    }
    const Result<QByteArray> written = WholeFile::read(trial);
    return written && *written == bytes;
}

} // namespace

QString WindowStateFile::path()
{
    return QSettings().fileName();
}

Result<std::optional<QString>> WindowStateFile::keepCopyIfDamaged(const QString& path)
{
    // Reading a pipe would wait for a writer; the settings never replace what is not a file.
    if (const QFileInfo info(path); !info.exists() || !info.isFile())
        return std::optional<QString>();
    const Result<QByteArray> bytes = WholeFile::read(path);
    if (!bytes)
        return bytes.error();
    if (readsBackWhole(*bytes))
        return std::optional<QString>();
    const Result<QString> kept = AsideCopy::keep(path, copySuffix);
    if (!kept)
        return kept.error();
    return std::optional<QString>(*kept);
}
