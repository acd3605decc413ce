#pragma once

#include <utility>

// Marks, for as long as it lives, the selection changes a list makes itself while showing a state
// from its store, so that its selection handler dispatches only the ones the player makes.
class SelectionChanging {
public:
    explicit SelectionChanging(bool& changing)
        : m_changing(changing)
        , m_was(std::exchange(changing, true))
    {}
    ~SelectionChanging() { m_changing = m_was; }
    SelectionChanging(const SelectionChanging&) = delete;
    SelectionChanging& operator=(const SelectionChanging&) = delete;

private:
    bool& m_changing;
    bool m_was;
};
