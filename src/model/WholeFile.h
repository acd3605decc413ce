#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>

// Reading a whole file at once, with the reason it could not be read.
class WholeFile {
public:
    static Result<QByteArray> read(const QString& path);
};
