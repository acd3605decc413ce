/*
 * Tests HotKey in three ways. description builds text from a key code, modifier flags and
 * characters, and fromDescription reads such text back. Equality compares key codes and the
 * modifier bits that count. Parameter tables give the text each key must produce or come from. A
 * round trip checks every named key under most combinations of the four prefix modifiers.
 */
#include "model/HotKey.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Modifier combinations used by several tables below.
constexpr quint64 shiftCommand = HotKey::shift | HotKey::command;
constexpr quint64 controlOptionCommand = HotKey::control | HotKey::option | HotKey::command;
constexpr quint64 allFour = HotKey::shift | HotKey::control | HotKey::option | HotKey::command;

struct DescribeCase {
    quint16 keyCode;
    quint64 modifiers;
    const char* chars;
    const char* expected;
};

// Prints key code, modifiers in hex and characters, so a failing case can be told apart.
void PrintTo(const DescribeCase& c, std::ostream* out)
{
    *out << c.keyCode << "/0x" << std::hex << c.modifiers << "/'" << c.chars << "'";
}

class HotKeyDescription : public testing::TestWithParam<DescribeCase> {};

TEST_P(HotKeyDescription, NamesTheKeyAfterItsModifiers)
{
    const DescribeCase& c = GetParam();
    EXPECT_EQ(HotKey(c.keyCode, c.modifiers, QString::fromUtf8(c.chars)).description(),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    NamedKeys, HotKeyDescription,
    testing::Values(DescribeCase{122, HotKey::command, "\xEF\x9C\x84", "command-F1"},
                    DescribeCase{126, shiftCommand, "", "command-shift-up arrow"},
                    DescribeCase{53, 0, "\x1B", "escape"},
                    DescribeCase{96, controlOptionCommand, "", "control-option-command-F5"},
                    DescribeCase{96, HotKey::shift | HotKey::command | HotKey::option, "",
                                 "shift-command-option-F5"},
                    DescribeCase{87, allFour, "5", "shift-control-option-command-KP5"},
                    // A named key is described by its name whatever its characters.
                    DescribeCase{122, 0, "x", "F1"}));

// A key without a name is described by its single character. Space, return, the \x7F character,
// two characters, the multi-byte string and an empty string all give an empty description.
INSTANTIATE_TEST_SUITE_P(KeysByCharacter, HotKeyDescription,
                         testing::Values(DescribeCase{0, HotKey::option, "a", "option-a"},
                                         DescribeCase{18, HotKey::control, "!", "control-!"},
                                         DescribeCase{50, HotKey::command, "~", "command-~"},
                                         DescribeCase{49, HotKey::command, " ", ""},
                                         DescribeCase{36, HotKey::control, "\r", ""},
                                         DescribeCase{117, 0, "\x7F", ""},
                                         DescribeCase{0, HotKey::command, "ab", ""},
                                         DescribeCase{0, HotKey::command, "\xC3\xA9", ""},
                                         DescribeCase{0, HotKey::command, "", ""}));

INSTANTIATE_TEST_SUITE_P(
    ModifiersWithoutPrefix, HotKeyDescription,
    testing::Values(DescribeCase{126, HotKey::capsLock, "", "up arrow"},
                    DescribeCase{126, HotKey::capsLock | HotKey::shift, "", "up arrow"},
                    DescribeCase{126, HotKey::help | HotKey::command, "", "up arrow"},
                    DescribeCase{126, HotKey::function | HotKey::numericPad, "", "up arrow"},
                    DescribeCase{126, HotKey::function | HotKey::numericPad | HotKey::shift, "",
                                 "shift-up arrow"},
                    // Device-dependent bits (left/right key) and bits above the low 32 do not
                    // count.
                    DescribeCase{122, HotKey::shift | 0x102, "", "shift-F1"},
                    DescribeCase{122, HotKey::shift | 0x100000000, "", "shift-F1"},
                    DescribeCase{122, 0x1000000, "", "F1"}));

struct ReadCase {
    const char* description;
    quint16 keyCode;
    quint64 modifiers;
    const char* chars;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << '"' << c.description << '"';
}

class HotKeyFromDescription : public testing::TestWithParam<ReadCase> {};

// fromDescription removes the modifier words and looks the rest up as a key name. An unknown name
// leaves key code 0 and is kept as the characters, as Shift-F1, f1 and F21 show.
TEST_P(HotKeyFromDescription, TakesModifierWordsAndLooksUpTheRest)
{
    const ReadCase& c = GetParam();
    const HotKey key = HotKey::fromDescription(QString::fromUtf8(c.description));
    EXPECT_EQ(key.keyCode(), c.keyCode);
    EXPECT_EQ(key.modifierFlags(), c.modifiers);
    EXPECT_EQ(key.chars(), QString::fromUtf8(c.chars));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotKeyFromDescription,
    testing::Values(ReadCase{"control-option-command-F5", 96, controlOptionCommand, "F5"},
                    ReadCase{"KP5", 87, HotKey::numericPad, "KP5"},
                    ReadCase{"command-a", 0, HotKey::command, "a"}, ReadCase{"", 0, 0, ""},
                    ReadCase{"shift-control-option-command-up arrow", 126, allFour, "up arrow"},
                    ReadCase{"option-shift-KP-", 78,
                             HotKey::option | HotKey::shift | HotKey::numericPad, "KP-"},
                    // Words are found anywhere and every occurrence goes.
                    ReadCase{"F1command-", 122, HotKey::command, "F1"},
                    ReadCase{"shift-shift-home", 115, HotKey::shift, "home"},
                    // Names are exact, with case.
                    ReadCase{"Shift-F1", 0, 0, "Shift-F1"}, ReadCase{"f1", 0, 0, "f1"},
                    ReadCase{"F21", 0, 0, "F21"},
                    ReadCase{"command-KPx", 0, HotKey::command | HotKey::numericPad, "KPx"}));

// Every named key with every modifier combination that has a text form reads back as itself.
TEST(HotKey, EveryDescribableKeyReadsBackAsItself)
{
    // Fifteen of the sixteen combinations of shift, control, option and command; shift with option
    // and command is left out.
    const quint64 combinations[] = {0,
                                    HotKey::shift,
                                    HotKey::control,
                                    HotKey::option,
                                    HotKey::command,
                                    HotKey::control | HotKey::shift,
                                    HotKey::option | HotKey::shift,
                                    shiftCommand,
                                    HotKey::control | HotKey::option,
                                    HotKey::control | HotKey::command,
                                    HotKey::option | HotKey::command,
                                    HotKey::shift | HotKey::control | HotKey::option,
                                    HotKey::shift | HotKey::control | HotKey::command,
                                    controlOptionCommand,
                                    allFour};
    std::set<QString> names;
    // Codes 0 to 255 are tried; a code with no name is skipped, and each name must be unique.
    for (quint16 code = 0; code < 256; ++code) {
        const QString name = HotKey::keyName(code);
        if (name.isEmpty())
            continue;
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name.toStdString();
        for (const quint64 modifiers : combinations) {
            // Empty characters: equality ignores characters (see the equality cases), so the
            // reread key only has to match code and modifiers.
            const HotKey key(code, modifiers, QString());
            const HotKey reread = HotKey::fromDescription(key.description());
            EXPECT_EQ(reread, key) << key.description().toStdString();
            EXPECT_EQ(reread.description(), key.description());
        }
    }
    // 48 named keys among codes 0 to 255; code 0 is not one of them and code 71 is.
    EXPECT_EQ(names.size(), 48u);
    EXPECT_FALSE(HotKey::isNamedKey(0));
    EXPECT_TRUE(HotKey::isNamedKey(71));
}

struct EqualityCase {
    HotKey a;
    HotKey b;
    bool equal;
};

class HotKeyEquality : public testing::TestWithParam<EqualityCase> {};

// Characters never count. Function, numeric pad and the low device bit 0x2 are dropped before
// comparing, but caps lock and help are kept.
TEST_P(HotKeyEquality, ComparesKeyCodeAndNormalizedModifiers)
{
    EXPECT_EQ(GetParam().a == GetParam().b, GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotKeyEquality,
    testing::Values(
        EqualityCase{HotKey(126, HotKey::shift, "a"), HotKey(126, HotKey::shift, "b"), true},
        EqualityCase{HotKey(126, HotKey::function | HotKey::numericPad, ""), HotKey(126, 0, ""),
                     true},
        EqualityCase{HotKey(126, HotKey::shift | 0x2, ""), HotKey(126, HotKey::shift, ""), true},
        EqualityCase{HotKey(126, HotKey::capsLock, ""), HotKey(126, 0, ""), false},
        EqualityCase{HotKey(126, HotKey::help, ""), HotKey(126, 0, ""), false},
        EqualityCase{HotKey(126, HotKey::shift, ""), HotKey(125, HotKey::shift, ""), false},
        EqualityCase{HotKey(0, HotKey::command, "a"), HotKey(0, HotKey::command, "b"), true}));

} // namespace
