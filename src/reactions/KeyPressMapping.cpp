/*
 * Translates between Qt key events and HotKey values. hotKeyFor tries three tables in order: the
 * keypad table, only for keypad events, then the named keys, then the printable characters of a US
 * layout. pressOf works the other way for a HotKey that has characters but no key code, taking the
 * code from the same character table. Both add the shift bit when the character is a symbol that
 * only a shifted key types.
 */
#include "reactions/KeyPressMapping.h"

#include <QChar>
#include <QString>

#include <optional>

namespace {

// One lookup entry: a Qt key value and the key code it maps to.
struct MappedKey {
    int qtKey;
    quint16 keyCode;
};

// Keys that are the same on the keypad and off it.
constexpr MappedKey namedKeys[] = {
    {Qt::Key_Up, 126},       {Qt::Key_Down, 125},
    {Qt::Key_Left, 123},     {Qt::Key_Right, 124},
    {Qt::Key_Escape, 53},    {Qt::Key_Backspace, 51},
    {Qt::Key_Tab, 48},       {Qt::Key_Backtab, 48},
    {Qt::Key_Return, 36},    {Qt::Key_Space, 49},
    {Qt::Key_Delete, 117},   {Qt::Key_Insert, 114}, // where the help key sits
    {Qt::Key_Help, 114},     {Qt::Key_Home, 115},
    {Qt::Key_End, 119},      {Qt::Key_PageUp, 116},
    {Qt::Key_PageDown, 121}, {Qt::Key_Clear, 71},
    {Qt::Key_F1, 122},       {Qt::Key_F2, 120},
    {Qt::Key_F3, 99},        {Qt::Key_F4, 118},
    {Qt::Key_F5, 96},        {Qt::Key_F6, 97},
    {Qt::Key_F7, 98},        {Qt::Key_F8, 100},
    {Qt::Key_F9, 101},       {Qt::Key_F10, 109},
    {Qt::Key_F11, 103},      {Qt::Key_F12, 111},
    {Qt::Key_F13, 105},      {Qt::Key_F14, 107},
    {Qt::Key_F15, 113},      {Qt::Key_F16, 106},
    {Qt::Key_F17, 64},       {Qt::Key_F18, 79},
    {Qt::Key_F19, 80},       {Qt::Key_F20, 90},
};

// Tried only for keypad events; a keypad key not listed here falls through to namedKeys without
// the keypad bit.
constexpr MappedKey keypadKeys[] = {
    {Qt::Key_Enter, 76}, {Qt::Key_Period, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69},
    {Qt::Key_Slash, 75}, {Qt::Key_Minus, 78},  {Qt::Key_Equal, 81},    {Qt::Key_0, 82},
    {Qt::Key_1, 83},     {Qt::Key_2, 84},      {Qt::Key_3, 85},        {Qt::Key_4, 86},
    {Qt::Key_5, 87},     {Qt::Key_6, 88},      {Qt::Key_7, 89},        {Qt::Key_8, 91},
    {Qt::Key_9, 92},     {Qt::Key_Comma, 65}, // a decimal comma
};

// The character keys of a US layout, with the symbol each gives with shift.
struct CharacterKey {
    char unshifted;
    char shifted;
    quint16 keyCode;
};

// Searched front to back, and the first entry with either character fitting wins.
constexpr CharacterKey characterKeys[] = {
    {'a', 'A', 0},   {'s', 'S', 1},  {'d', 'D', 2},   {'f', 'F', 3},  {'h', 'H', 4},
    {'g', 'G', 5},   {'z', 'Z', 6},  {'x', 'X', 7},   {'c', 'C', 8},  {'v', 'V', 9},
    {'b', 'B', 11},  {'q', 'Q', 12}, {'w', 'W', 13},  {'e', 'E', 14}, {'r', 'R', 15},
    {'y', 'Y', 16},  {'t', 'T', 17}, {'1', '!', 18},  {'2', '@', 19}, {'3', '#', 20},
    {'4', '$', 21},  {'6', '^', 22}, {'5', '%', 23},  {'=', '+', 24}, {'9', '(', 25},
    {'7', '&', 26},  {'-', '_', 27}, {'8', '*', 28},  {'0', ')', 29}, {']', '}', 30},
    {'o', 'O', 31},  {'u', 'U', 32}, {'[', '{', 33},  {'i', 'I', 34}, {'p', 'P', 35},
    {'l', 'L', 37},  {'j', 'J', 38}, {'\'', '"', 39}, {'k', 'K', 40}, {';', ':', 41},
    {'\\', '|', 42}, {',', '<', 43}, {'/', '?', 44},  {'n', 'N', 45}, {'m', 'M', 46},
    {'.', '>', 47},  {'`', '~', 50},
};

// Each Qt modifier sets its own HotKey bit; the keypad modifier is handled by the caller.
quint64 modifierBits(Qt::KeyboardModifiers modifiers)
{
    quint64 bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= HotKey::shift;
    if (modifiers & Qt::ControlModifier)
        bits |= HotKey::control;
    if (modifiers & Qt::AltModifier)
        bits |= HotKey::option;
    if (modifiers & Qt::MetaModifier)
        bits |= HotKey::command;
    return bits;
}

template <std::size_t size>
std::optional<MappedKey> find(const MappedKey (&keys)[size], int qtKey)
{
    for (const MappedKey& key : keys)
        if (key.qtKey == qtKey)
            return key;
    return std::nullopt;
}

// Qt reports a letter as its capital whatever the shift state, and a shifted symbol as itself.
std::optional<CharacterKey> findCharacter(int qtKey)
{
    // Only printable ASCII can be in the character table, so any other key value fails here.
    if (qtKey < 0x20 || qtKey > 0x7e)
        return std::nullopt;
    // Lowercasing lets Qt's capital find the lowercase entry: Key_A (0x41) gives 'a' and code 0. A
    // symbol such as '!' is unchanged and is found by its shifted side, on the '1' entry with code
    // 18.
    const char character = static_cast<char>(QChar::toLower(static_cast<char32_t>(qtKey)));
    for (const CharacterKey& key : characterKeys)
        if (key.unshifted == character || key.shifted == static_cast<char>(qtKey))
            return key;
    return std::nullopt;
}

// A symbol that only a shifted key types; letters are the same key in either case.
bool isShiftedSymbol(const CharacterKey& key, char character)
{
    // For '!' on the '1' key this is true; for 'A' on the 'a' key it is false, because letters are
    // excluded.
    return key.shifted == character && key.shifted != key.unshifted &&
           !QChar::isLetter(static_cast<char32_t>(character));
}

} // namespace

HotKey KeyPressMapping::hotKeyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    quint64 bits = modifierBits(modifiers);
    // The keypad table comes first, so keypad digits and operators get their own codes rather than
    // those of the character keys.
    if (modifiers & Qt::KeypadModifier) {
        if (const auto key = find(keypadKeys, qtKey))
            return HotKey(key->keyCode, bits | HotKey::numericPad, QString());
    }
    if (const auto key = find(namedKeys, qtKey))
        return HotKey(key->keyCode, bits, QString());
    if (const auto key = findCharacter(qtKey)) {
        // A shifted symbol means shift was held, whatever the event says of it.
        if (isShiftedSymbol(*key, static_cast<char>(qtKey)))
            bits |= HotKey::shift;
        // Key_A with no shift shows "a" and with shift shows "A"; Key_Exclam shows "!" with the
        // shift bit added.
        const char shown = (bits & HotKey::shift) ? key->shifted : key->unshifted;
        return HotKey(key->keyCode, bits, QString(QChar::fromLatin1(shown)));
    }
    // A key found in no table keeps its modifiers but has no code and no characters.
    return HotKey(0, bits, QString());
}

std::optional<HotKey> KeyPressMapping::pressOf(const HotKey& hotKey)
{
    // A HotKey that already names a key is returned unchanged.
    if (hotKey.keyCode() != 0)
        return hotKey;
    if (!hotKey.hasPrintableChars())
        return std::nullopt;
    const char character = static_cast<char>(hotKey.chars().front().unicode());
    for (const CharacterKey& key : characterKeys) {
        if (key.unshifted != character && key.shifted != character)
            continue;
        // Chars "@" find the '2' key, code 19, with shift added; "A" finds the 'a' key with no
        // shift and keeps the given characters.
        const quint64 shift = isShiftedSymbol(key, character) ? quint64{HotKey::shift} : 0;
        return HotKey(key.keyCode, hotKey.modifierFlags() | shift, hotKey.chars());
    }
    return std::nullopt;
}
