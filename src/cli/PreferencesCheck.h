#pragma once

#include "model/XmlSelection.h"

#include <QString>

#include <optional>

// The preferences side of `quorlan-cli check`: reads a "PREFERENCES" element as the application
// reads its current file, summarises it on one line and, given an output path, saves it again in
// the latest version. Nothing of the user's own preferences is read or written.
class PreferencesCheck {
public:
    static int run(const QString& path, const XmlSelection& preferences,
                   const std::optional<QString>& out);
};
