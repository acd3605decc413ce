#pragma once

#include "model/Result.h"

#include <QString>

#include <optional>

// The file where the windows' frames are kept between runs: Qt's settings file of the application
// ("~/.config/quorlan/quorlan.conf"). Qt reads what it can of a damaged file and, at the next
// change, writes back only that; so a file it cannot read whole is copied aside first, as
// "<file>.malformed" (then "-2", "-3", ...).
class WindowStateFile {
public:
    static constexpr QStringView copySuffix = u".malformed";

    // The file the application's settings use, once its names are set.
    static QString path();

    // Before anything writes the window state: when the file at `path` is there but cannot be read
    // whole, keeps a copy beside it and returns the copy's path; none when there is nothing to
    // keep. A file that is not a regular file is left alone, unread.
    static Result<std::optional<QString>> keepCopyIfDamaged(const QString& path);
};
