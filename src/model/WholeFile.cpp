#include "model/WholeFile.h"

#include <QFile>

Result<QByteArray> WholeFile::read(const QString& path)
{
    // Checked here, since Qt warns on the console about a file without a name.
    if (path.isEmpty())
        return Error{QStringLiteral("No file name")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{file.errorString()};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Error{file.errorString()};
    return bytes;
}
