#pragma once

#include "model/Macro.h"
#include "model/Trigger.h"
#include "model/World.h"

#include <memory>
#include <optional>
#include <vector>

// Where the preferences file's lists come from and go to: the world-picker store and the universal
// reactions store. The preferences record keeps only its own settings, so it reaches the stores
// through this interface and can be read and written without them (tests, quorlan-cli).
class PreferencesLists {
public:
    virtual ~PreferencesLists() = default;

    // Each list read from the file is handed over whole; the stores take it as a new state that
    // cannot be undone, since it is where the session starts and not an edit.
    virtual void setWorlds(std::vector<std::shared_ptr<World>> worlds) = 0;
    virtual void setMacros(std::vector<std::shared_ptr<Macro>> macros) = 0;
    virtual void setTriggers(std::vector<std::shared_ptr<Trigger>> triggers) = 0;

    // std::nullopt while the store holds no state; then nothing is written for it.
    virtual std::optional<std::vector<std::shared_ptr<World>>> worlds() const = 0;
    virtual std::optional<std::vector<std::shared_ptr<Trigger>>> triggers() const = 0;
    virtual std::optional<std::vector<std::shared_ptr<Macro>>> macros() const = 0;
};
