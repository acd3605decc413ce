/*
 * Tests how macros fire on key presses, what a macro sends and which keys a macro may take.
 * MacroKeys::firingMacro picks from an ordered macro list the one bound to a pressed HotKey,
 * matching on key code and modifier flags, or on the character for keys a file names only by
 * character. MacroKeys::sentText makes a value into outgoing text. HotKeyCapture::validate decides
 * whether a captured key is accepted with a ChangeKey action, refused silently, or refused with an
 * alert, checking typing keys, reserved keys, keys other macros hold and menu shortcuts from
 * MenuShortcuts.
 */
#include "reactions/MacroKeys.h"
#include "QtPrinters.h"
#include "model/XmlSelection.h"
#include "reactions/KeyPressMapping.h"
#include "state/AppContext.h"
#include "state/HotKeyCapture.h"
#include "state/MenuShortcuts.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Key codes used by the cases. The A key's code is 0, the same value a HotKey has when it has no
// key code.
constexpr quint16 keyA = 0;
constexpr quint16 key5 = 23;
constexpr quint16 keyL = 37;
constexpr quint16 keyReturn = 36;
constexpr quint16 keySpace = 49;
constexpr quint16 keyUp = 126;
constexpr quint16 keyF1 = 122;

// A macro bound to hotKey with the given value, enabled unless told otherwise.
std::shared_ptr<Macro> macroOn(HotKey hotKey, const QString& value, bool enabled = true)
{
    auto macro = std::make_shared<Macro>();
    macro->setHotKey(hotKey);
    macro->setValue(value);
    macro->setEnabled(enabled);
    return macro;
}

struct FiringCase {
    const char* label;
    quint16 keyCode;
    quint64 modifiers;
    const char* chars; // as the key mapping gives them
    const char* fired; // the value of the macro that fires, or nullptr
};

void PrintTo(const FiringCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class MacroFiring : public testing::TestWithParam<FiringCase> {};

TEST_P(MacroFiring, FirstEnabledMacroOnTheKeyWithTheSameModifiersFires)
{
    const FiringCase& testCase = GetParam();
    // The order matters. A disabled F1 macro comes first, then two enabled plain-F1 macros, so
    // only the first enabled one, "look", may fire. The last macro has an empty HotKey, as a newly
    // made macro has.
    const std::vector macros{
        macroOn(HotKey(keyF1, 0, QString()), u"disabled"_s, false),
        macroOn(HotKey(keyF1, 0, QString()), u"look"_s),
        macroOn(HotKey(keyF1, 0, QString()), u"second"_s),
        macroOn(HotKey(keyF1, HotKey::command, QString()), u"score"_s),
        macroOn(HotKey::fromDescription(u"control-%"_s), u"from a file"_s), // key code 0
        macroOn(HotKey(keyA, HotKey::control, u"a"_s), u"select"_s),
        macroOn(HotKey(), u"no key yet"_s), // a new macro's
    };

    const auto fired = MacroKeys::firingMacro(
        HotKey(testCase.keyCode, testCase.modifiers, QString::fromUtf8(testCase.chars)), macros);

    // ASSERT first only when a macro must fire, so a miss is reported once with its label.
    if (testCase.fired) {
        ASSERT_TRUE(fired) << testCase.label;
    }
    EXPECT_EQ(fired ? fired->value() : QString(), QString::fromUtf8(testCase.fired));
}

// Modifier bits outside HotKey's flags, such as those in 0x108, are ignored, but caps lock counts
// as a modifier. The "control-%" macro from a file has code 0 and fires only when the pressed key
// types "%" with control and shift. A press with code 0 and no character matches nothing, while
// the A key's code 0 with "a" matches the control-a macro and not the keyless one.
INSTANTIATE_TEST_SUITE_P(
    Keys, MacroFiring,
    testing::Values(
        FiringCase{"plain key: the first enabled one", keyF1, 0, "", "look"},
        FiringCase{"with command", keyF1, HotKey::command, "", "score"},
        FiringCase{"caps lock makes another key", keyF1, HotKey::capsLock, "", nullptr},
        FiringCase{"device-dependent bits do not count", keyF1, 0x108, "", "look"},
        FiringCase{"no macro on the key", keyUp, 0, "", nullptr},
        FiringCase{"a key without a code never fires", 0, 0, "", nullptr},
        FiringCase{"a key known by its character fires on the key that types it", key5,
                   HotKey::control | HotKey::shift, "%", "from a file"},
        FiringCase{"a shifted symbol's key needs shift", key5, HotKey::control, "5", nullptr},
        FiringCase{"the A key has code 0 and fires", keyA, HotKey::control, "a", "select"},
        FiringCase{"a macro without a key never fires on the A key", keyA, 0, "a", nullptr}));

TEST(MacroSending, AValueGoesOutAsACommandLine)
{
    struct Case {
        const char* value;
        const char* sent;
    };
    // A line feed is appended unless the value already ends with LF or CR, and an empty value
    // sends a bare LF. "n\nn" keeps its inner LF and gains one at the end.
    const Case cases[] = {
        {"look", "look\n"},   {"n\nn", "n\nn\n"},       {"look\n", "look\n"},
        {"look\r", "look\r"}, {"look\r\n", "look\r\n"}, {"", "\n"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(MacroKeys::sentText(QString::fromUtf8(testCase.value)),
                  QString::fromUtf8(testCase.sent))
            << testCase.value;
}

struct CaptureCase {
    const char* label;
    HotKey captured;
    const char* alert; // the alert's message, "" for a silent refusal, nullptr when accepted
};

void PrintTo(const CaptureCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class HotKeyCapturing : public testing::TestWithParam<CaptureCase> {};

// The edited macro holds plain F1 and another macro holds command-L, so both the same-key and
// in-use cases can be reached.
TEST_P(HotKeyCapturing, AcceptsOnlyFreeKeysThatCanBeHotKeys)
{
    const CaptureCase& testCase = GetParam();
    const auto edited = macroOn(HotKey(keyF1, 0, QString()), u"look"_s);
    const auto other = macroOn(HotKey(keyL, HotKey::command, u"l"_s), u"score"_s);

    const HotKeyCapture::Outcome outcome = HotKeyCapture::validate(
        testCase.captured, edited, {edited, other}, AppContext::reservedKeyList());

    // An accepted key yields a ChangeKey action addressed to the edited macro by its object ID,
    // carrying the captured key.
    if (!testCase.alert) {
        const auto* accepted = std::get_if<HotKeyCapture::Accept>(&outcome);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->action.macroID, edited->objectID());
        EXPECT_EQ(std::get<MacroAction::ChangeKey>(accepted->action.change).hotKey,
                  testCase.captured);
    } else if (*testCase.alert == '\0') {
        EXPECT_TRUE(std::holds_alternative<HotKeyCapture::Ignore>(outcome));
    } else {
        const auto* alert = std::get_if<HotKeyCapture::Alert>(&outcome);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message, QString::fromUtf8(testCase.alert));
        // Every alert carries the same informative text.
        EXPECT_EQ(alert->informativeText, u"Please try another hotkey"_s);
    }
}

// A letter with no modifiers or with shift only is typing and is refused silently, while command
// makes it free. Return and space are refused silently even with modifiers. Plain up arrow is
// reserved, while shift-up is free. Menu keys are found through hotKeyFor's output, including
// control-a, whose key code is 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotKeyCapturing,
    testing::Values(
        CaptureCase{"plain up arrow is reserved", HotKey(keyUp, 0, QString()),
                    "'up arrow' is a reserved key."},
        CaptureCase{"shift with the up arrow is free", HotKey(keyUp, HotKey::shift, QString()),
                    nullptr},
        CaptureCase{"a letter alone is typing", HotKey(keyA, 0, u"a"_s), ""},
        CaptureCase{"a letter with shift is typing", HotKey(keyA, HotKey::shift, u"A"_s), ""},
        CaptureCase{"a letter with command is free", HotKey(keyA, HotKey::command, u"a"_s),
                    nullptr},
        CaptureCase{"return never becomes a hot key", HotKey(keyReturn, HotKey::command, u"\r"_s),
                    ""},
        CaptureCase{"space never becomes a hot key", HotKey(keySpace, HotKey::option, u" "_s), ""},
        CaptureCase{"the key another macro has", HotKey(keyL, HotKey::command, u"l"_s),
                    "Hotkey 'command-l' is already in use"},
        CaptureCase{"the key the macro already has", HotKey(keyF1, 0, QString()), ""},
        CaptureCase{"control-s saves", KeyPressMapping::hotKeyFor(Qt::Key_S, Qt::ControlModifier),
                    "Hotkey 'control-s' is used by the menu"},
        CaptureCase{"control-a selects all even though the A key has code 0",
                    KeyPressMapping::hotKeyFor(Qt::Key_A, Qt::ControlModifier),
                    "Hotkey 'control-a' is used by the menu"},
        CaptureCase{"control-comma opens the preferences",
                    KeyPressMapping::hotKeyFor(Qt::Key_Comma, Qt::ControlModifier),
                    "Hotkey 'control-,' is used by the menu"},
        CaptureCase{"control-shift-s is Save As",
                    KeyPressMapping::hotKeyFor(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier),
                    "Hotkey 'control-shift-S' is used by the menu"},
        CaptureCase{"control-option-s is no menu's",
                    KeyPressMapping::hotKeyFor(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier),
                    nullptr},
        CaptureCase{"control-b is no menu's",
                    KeyPressMapping::hotKeyFor(Qt::Key_B, Qt::ControlModifier), nullptr}));

TEST(HotKeyCapturing, RefusesEveryKeyTheMenusTake)
{
    const auto edited = macroOn(HotKey(keyF1, 0, QString()), u"look"_s);
    // Every menu shortcut, mapped as a real press would be, must give the menu alert naming its
    // own description. The list holds only the edited macro, so no key clashes with another macro.
    for (const MenuShortcuts::Shortcut& shortcut : MenuShortcuts::all()) {
        const HotKey captured = KeyPressMapping::hotKeyFor(shortcut.key, shortcut.modifiers);
        const HotKeyCapture::Outcome outcome =
            HotKeyCapture::validate(captured, edited, {edited}, AppContext::reservedKeyList());
        const auto* alert = std::get_if<HotKeyCapture::Alert>(&outcome);
        ASSERT_TRUE(alert) << captured.description().toStdString();
        EXPECT_EQ(alert->message,
                  u"Hotkey '"_s + captured.description() + u"' is used by the menu"_s);
    }
}

// Older files may bind a menu's key; such a macro still loads with its key, and the list can tell
// that the menu takes it.
TEST(HotKeyCapturing, AMacroFromAFileMayHoldAMenuKey)
{
    auto macro = std::make_shared<Macro>();
    // parseXML takes the key from the KEY attribute and does not check it against the menus.
    macro->parseXML(
        XmlSelection::fromBytes(R"(<MACRO NAME="save" KEY="control-s"><VALUE>x</VALUE></MACRO>)")
            .select(u"MACRO"_s));
    EXPECT_EQ(macro->hotKey().description(), u"control-s"_s);
    EXPECT_TRUE(MenuShortcuts::takes(macro->hotKey()));
    EXPECT_FALSE(MenuShortcuts::takes(HotKey::fromDescription(u"control-b"_s)));
    // An empty HotKey belongs to no menu.
    EXPECT_FALSE(MenuShortcuts::takes(HotKey()));
}

TEST(HotKeyCapturing, NothingHappensWithoutAnEditedMacro)
{
    // With no edited macro, validate returns Ignore even for a key that would otherwise be
    // accepted.
    const HotKeyCapture::Outcome outcome = HotKeyCapture::validate(
        HotKey(keyA, HotKey::command, u"a"_s), nullptr, {}, AppContext::reservedKeyList());
    EXPECT_TRUE(std::holds_alternative<HotKeyCapture::Ignore>(outcome));
}

} // namespace
