#pragma once

#include "model/HotKey.h"

#include <Qt>

#include <optional>

// Turns a key press as Qt reports it into a hot key, with the key codes and modifier bits that
// world files keep (see HotKey). Keys are those of a US layout: a shifted symbol is its
// unshifted key with shift, as hot keys read from files describe it. Alt is option, Ctrl is
// control, Super is command, and keypad keys carry the numeric-pad bit. No other bit is added:
// files keep a hot key by its description, which has no function bit, so a key read from a file
// fires on the same key pressed here.
class KeyPressMapping {
public:
    // `qtKey` is a Qt::Key. A key without a code here gives key code 0, which never fires a macro.
    static HotKey hotKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

    // The key press a hot key stands for, as `hotKeyFor` gives it. A file keeps a key outside the
    // named keys by its character alone ("control-g" comes back with key code 0), so such a hot
    // key stands for the key that types the character here, with shift for a shifted symbol.
    // Nothing for a hot key that names no key: it never fires. Key code 0 is also the A key, which
    // is why the characters tell the two apart.
    static std::optional<HotKey> pressOf(const HotKey& hotKey);
};
