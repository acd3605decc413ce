#pragma once

#include "model/Macro.h"
#include "model/Trigger.h"

#include <QString>

#include <array>
#include <optional>

// What the events editor's lists show of a record, column by column: the name first, then for a
// trigger the side of the connection it watches and its audio cue, for a macro its key and value.
class EventsCellTexts {
public:
    static constexpr int columnCount = 3;
    using Row = std::array<QString, columnCount>;

    static Row triggerRow(const Trigger& trigger);
    static Row macroRow(const Macro& macro);

    static QString triggerType(const Trigger& trigger);
    static QString audioCue(const Trigger& trigger);

    // The key as its description, marked when a menu item takes the key: such a macro never
    // fires, although its file still opens.
    static QString macroKey(const Macro& macro);
    // Why a key is marked; none for a key the menus leave alone.
    static std::optional<QString> macroKeyWarning(const Macro& macro);

    // The text the filter field searches: what a player remembers a record by.
    static QString triggerSearchText(const Trigger& trigger);
    static QString macroSearchText(const Macro& macro);
};
