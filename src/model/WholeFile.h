#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>

// Reading a whole file at once, with the reason it could not be read.
class WholeFile {
public:
    // Far beyond any world document or preferences file.
    static constexpr qint64 maximumSize = qint64{64} * 1024 * 1024;

    // Only a regular file (or a symbolic link to one), of at most maximumSize bytes: a pipe would
    // wait for a writer forever, a device can run without end.
    static Result<QByteArray> read(const QString& path);
};
