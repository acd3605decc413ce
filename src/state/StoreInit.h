#pragma once

// The action of a store's first dispatch: the reducer answers it with the initial state. Every
// store's action variant holds it.
struct StoreInit {
    friend bool operator==(const StoreInit&, const StoreInit&) = default;
};
