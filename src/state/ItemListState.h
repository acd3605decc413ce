#pragma once

#include "model/QuorlanObjectID.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A list of shared records in display order with the selected row, as the list
// views show it. The rules for inserting, moving and removing are the same for
// triggers, macros and worlds, so they live here; none of them moves the
// selection, which the list controllers set themselves.
template <typename Record>
struct ItemListState {
    std::vector<std::shared_ptr<Record>> items;
    std::optional<int> selection;

    // The record of the selected row; none without a selection or when the selection lies outside
    // the list (a state made while a list shrank), so that an editor never shows a removed record.
    std::shared_ptr<Record> selectedRecord() const
    {
        if (!selection || *selection < 0 || *selection >= std::ssize(items))
            return nullptr;
        return items[static_cast<std::size_t>(*selection)];
    }

    // A record found by identity, with its position.
    struct Found {
        std::shared_ptr<Record> record;
        int index = 0;
    };

    // The first record with the identity, walking from the front.
    std::optional<Found> find(const QuorlanObjectID& id) const
    {
        for (std::size_t index = 0; index < items.size(); ++index)
            if (items[index]->objectID() == id)
                return Found{items[index], static_cast<int>(index)};
        return std::nullopt;
    }

    // At the front for an index of 0 or less, appended for one past the end.
    ItemListState inserted(std::shared_ptr<Record> record, int index) const
    {
        ItemListState next = *this;
        const auto position = std::clamp<std::ptrdiff_t>(index, 0, std::ssize(items));
        next.items.insert(next.items.begin() + position, std::move(record));
        return next;
    }

    // `to` is a drop position between rows (0 to the number of rows); a move that
    // goes nowhere or starts outside the list changes nothing.
    ItemListState moved(int from, int to) const
    {
        const auto count = std::ssize(items);
        if (from < 0 || from >= count || to == from || to < 0 || to > count)
            return *this;
        ItemListState next = *this;
        auto record = std::move(next.items[static_cast<std::size_t>(from)]);
        next.items.erase(next.items.begin() + from);
        next.items.insert(next.items.begin() + (from < to ? to - 1 : to), std::move(record));
        return next;
    }

    // The move that puts a moved record back where it was.
    static std::pair<int, int> inverseMove(int from, int to)
    {
        if (from < to)
            return {to - 1, from};
        return {to, from + 1};
    }

    ItemListState removed(const QuorlanObjectID& id) const
    {
        const std::optional<Found> found = find(id);
        if (!found)
            return *this;
        ItemListState next = *this;
        next.items.erase(next.items.begin() + found->index);
        return next;
    }

    friend bool operator==(const ItemListState&, const ItemListState&) = default;
};
