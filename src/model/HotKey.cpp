/*
 * Converts hot keys to and from their file text through two tables: key codes with names, and
 * exact modifier sets with prefixes. Reading strips the single modifier words wherever they occur
 * and looks the rest up as a key name. Writing normalizes the modifiers, takes the prefix of the
 * entry equal to them and appends the key's name or its printable character.
 */
#include "model/HotKey.h"

#include <span>
#include <utility>

namespace {

struct NamedKey {
    quint16 keyCode;
    const char16_t* name;
};

constexpr NamedKey namedKeys[] = {
    {126, u"up arrow"}, {125, u"down arrow"}, {123, u"left arrow"}, {124, u"right arrow"},
    {53, u"escape"},    {122, u"F1"},         {120, u"F2"},         {99, u"F3"},
    {118, u"F4"},       {96, u"F5"},          {97, u"F6"},          {98, u"F7"},
    {100, u"F8"},       {101, u"F9"},         {109, u"F10"},        {103, u"F11"},
    {111, u"F12"},      {105, u"F13"},        {107, u"F14"},        {113, u"F15"},
    {106, u"F16"},      {64, u"F17"},         {79, u"F18"},         {80, u"F19"},
    {90, u"F20"},       {51, u"del"},         {115, u"home"},       {119, u"end"},
    {116, u"page up"},  {121, u"page down"},  {76, u"KPenter"},     {65, u"KP."},
    {67, u"KP*"},       {69, u"KP+"},         {75, u"KP/"},         {78, u"KP-"},
    {81, u"KP="},       {82, u"KP0"},         {83, u"KP1"},         {84, u"KP2"},
    {85, u"KP3"},       {86, u"KP4"},         {87, u"KP5"},         {88, u"KP6"},
    {89, u"KP7"},       {91, u"KP8"},         {92, u"KP9"},         {71, u"clear"},
};

struct ModifierPrefix {
    quint64 modifiers;
    const char16_t* prefix;
};

// Only these exact combinations have a text form; the order of the words is the one files use.
constexpr ModifierPrefix modifierPrefixes[] = {
    {HotKey::shift, u"shift-"},
    {HotKey::control, u"control-"},
    {HotKey::option, u"option-"},
    {HotKey::command, u"command-"},
    {HotKey::control | HotKey::shift, u"control-shift-"},
    {HotKey::option | HotKey::shift, u"option-shift-"},
    {HotKey::command | HotKey::shift, u"command-shift-"},
    {HotKey::control | HotKey::option, u"control-option-"},
    {HotKey::control | HotKey::command, u"control-command-"},
    {HotKey::option | HotKey::command, u"option-command-"},
    {HotKey::shift | HotKey::control | HotKey::option, u"shift-control-option-"},
    {HotKey::shift | HotKey::control | HotKey::command, u"shift-control-command-"},
    {HotKey::control | HotKey::option | HotKey::command, u"control-option-command-"},
    {HotKey::shift | HotKey::command | HotKey::option, u"shift-command-option-"},
    {HotKey::shift | HotKey::control | HotKey::option | HotKey::command,
     u"shift-control-option-command-"},
};

// The single words are the first four prefixes. Reading looks for each anywhere in the text, so
// any order of the words reads back.
constexpr std::span<const ModifierPrefix> modifierWords = std::span(modifierPrefixes).first(4);

// Exact, case-sensitive match; 0 for a name the table lacks, such as a plain character.
quint16 keyCodeNamed(QStringView name)
{
    for (const NamedKey& key : namedKeys) {
        if (name == QStringView(key.name))
            return key.keyCode;
    }
    return 0;
}

} // namespace

HotKey::HotKey(quint16 keyCode, quint64 modifierFlags, QString chars)
    : m_keyCode(keyCode)
    , m_modifierFlags(modifierFlags)
    , m_chars(std::move(chars))
{}

HotKey HotKey::fromDescription(const QString& description)
{
    QString rest = description;
    quint64 modifiers = 0;
    // For "command-shift-up arrow", "shift-" is removed first, then "command-", leaving "up
    // arrow": key code 126 with shift and command.
    for (const ModifierPrefix& word : modifierWords) {
        const QString piece = QString::fromUtf16(word.prefix);
        if (rest.contains(piece)) {
            rest.remove(piece);
            modifiers |= word.modifiers;
        }
    }
    // Any rest containing KP marks the numeric pad; normalizedModifiers drops that bit again, so
    // it changes only modifierFlags().
    if (rest.contains(u"KP"))
        modifiers |= numericPad;
    // The leftover text is kept as chars, so a single character such as "a" writes back through
    // keyPart even with key code 0.
    return HotKey(keyCodeNamed(rest), modifiers, rest);
}

quint64 HotKey::normalizedModifiers() const
{
    // The mask removes the low 16 bits: command|numericPad|0x100 gives command. capsLock and help
    // stay in.
    return m_modifierFlags & deviceIndependentModifierMask & ~(function | numericPad);
}

bool HotKey::hasPrintableChars() const
{
    // 0x21 to 0x7E is printable ASCII without the space; any other character, or more than one,
    // gives false.
    return m_chars.size() == 1 && m_chars.front().unicode() >= 0x21 &&
           m_chars.front().unicode() <= 0x7E;
}

QString HotKey::description() const
{
    const QString key = keyPart();
    if (key.isEmpty())
        return {};
    return modifierPrefix() + key;
}

QString HotKey::keyName(quint16 keyCode)
{
    for (const NamedKey& key : namedKeys) {
        if (key.keyCode == keyCode)
            return QString::fromUtf16(key.name);
    }
    return {};
}

QString HotKey::modifierPrefix() const
{
    const quint64 modifiers = normalizedModifiers();
    // Matches only a whole entry: a set with capsLock or help in it, or no modifiers at all, gives
    // the empty prefix, so the key stands alone.
    for (const ModifierPrefix& entry : modifierPrefixes) {
        if (entry.modifiers == modifiers)
            return QString::fromUtf16(entry.prefix);
    }
    return {};
}

QString HotKey::keyPart() const
{
    // The table name wins over chars, so a named key writes its name whatever text the event
    // carried.
    if (const QString name = keyName(m_keyCode); !name.isEmpty())
        return name;
    return hasPrintableChars() ? m_chars : QString();
}
