#pragma once

#include "model/HotKey.h"
#include "model/Macro.h"
#include "state/MacroAction.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

// Whether a key captured in the macro editor may become the edited macro's hot key.
class HotKeyCapture {
public:
    // Taken: the action to dispatch to the macro list's store.
    struct Accept {
        MacroAction action;
    };
    // Refused with a warning alert (one "OK" button).
    struct Alert {
        QString message;
        QString informativeText;

        friend bool operator==(const Alert&, const Alert&) = default;
    };
    // Refused without a word: the key cannot be a hot key, or is the one the macro has.
    struct Ignore {};

    using Outcome = std::variant<Ignore, Alert, Accept>;

    // `macros` is the list the edited macro belongs to; `reservedKeys` the key descriptions no
    // macro may take.
    static Outcome validate(const HotKey& captured, const std::shared_ptr<Macro>& edited,
                            const std::vector<std::shared_ptr<Macro>>& macros,
                            const QStringList& reservedKeys);
};
