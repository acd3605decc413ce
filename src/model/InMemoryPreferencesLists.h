#pragma once

#include "model/PreferencesLists.h"

#include <utility>

// The preferences' lists held as plain values: what a tool needs that has no stores. Each list
// has no state until it is first set.
class InMemoryPreferencesLists : public PreferencesLists {
public:
    void setWorlds(std::vector<std::shared_ptr<World>> worlds) override
    {
        m_worlds = std::move(worlds);
    }
    void setMacros(std::vector<std::shared_ptr<Macro>> macros) override
    {
        m_macros = std::move(macros);
    }
    void setTriggers(std::vector<std::shared_ptr<Trigger>> triggers) override
    {
        m_triggers = std::move(triggers);
    }

    std::optional<std::vector<std::shared_ptr<World>>> worlds() const override { return m_worlds; }
    std::optional<std::vector<std::shared_ptr<Trigger>>> triggers() const override
    {
        return m_triggers;
    }
    std::optional<std::vector<std::shared_ptr<Macro>>> macros() const override { return m_macros; }

private:
    std::optional<std::vector<std::shared_ptr<World>>> m_worlds;
    std::optional<std::vector<std::shared_ptr<Trigger>>> m_triggers;
    std::optional<std::vector<std::shared_ptr<Macro>>> m_macros;
};
