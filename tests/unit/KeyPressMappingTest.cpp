/*
 * Maps a Qt key press to the HotKey that macro files keep: a key code, modifier flag bits and a
 * text description. hotKeyFor turns Qt modifiers into HotKey flags, with Ctrl becoming control,
 * Alt becoming option and Meta becoming command. The second test parses descriptions with
 * HotKey::fromDescription and checks that MacroKeys::firingMacro matches them against what
 * hotKeyFor gives for the same press, so a stored macro fires on that key.
 */
#include "reactions/KeyPressMapping.h"
#include "QtPrinters.h"
#include "reactions/MacroKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyPressMapping, GivesTheKeyCodesAndModifierBitsThatFilesKeep)
{
    // Each case pairs one Qt key and modifier set with the key code, flag bits and description
    // that hotKeyFor must return.
    struct Case {
        const char* name;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint16 keyCode;
        quint64 modifierFlags;
        const char* description;
    };
    // Shifted symbols and keypad keys gain flags that Qt did not report. Key_Percent with Ctrl
    // alone gets control and shift, with code 23, the code the top-row 5 has elsewhere. Keypad
    // digits, enter and plus get numericPad, but keypad arrows do not. Return keeps its code 36
    // but has an empty description, and a key with no name gets code 0, no flags and an empty
    // description.
    const Case cases[] = {
        {"letter", Qt::Key_Z, Qt::NoModifier, 6, 0, "z"},
        {"letter with Ctrl", Qt::Key_Z, Qt::ControlModifier, 6, HotKey::control, "control-z"},
        {"letter with Alt", Qt::Key_K, Qt::AltModifier, 40, HotKey::option, "option-k"},
        {"letter with Super", Qt::Key_K, Qt::MetaModifier, 40, HotKey::command, "command-k"},
        {"capital with Alt and Shift", Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, 40,
         HotKey::option | HotKey::shift, "option-shift-K"},
        {"shifted symbol", Qt::Key_Percent, Qt::ControlModifier, 23,
         HotKey::control | HotKey::shift, "control-shift-%"},
        {"top-row digit", Qt::Key_1, Qt::ControlModifier, 18, HotKey::control, "control-1"},
        {"keypad digit", Qt::Key_1, Qt::KeypadModifier, 83, HotKey::numericPad, "KP1"},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, 76, HotKey::numericPad, "KPenter"},
        {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 69, HotKey::numericPad, "KP+"},
        {"arrow", Qt::Key_Up, Qt::NoModifier, 126, 0, "up arrow"},
        {"arrow with Shift", Qt::Key_Left, Qt::ShiftModifier, 123, HotKey::shift,
         "shift-left arrow"},
        {"keypad arrow", Qt::Key_Down, Qt::KeypadModifier, 125, 0, "down arrow"},
        {"function key", Qt::Key_F1, Qt::NoModifier, 122, 0, "F1"},
        {"F12 with Ctrl", Qt::Key_F12, Qt::ControlModifier, 111, HotKey::control, "control-F12"},
        {"backspace", Qt::Key_Backspace, Qt::NoModifier, 51, 0, "del"},
        {"escape", Qt::Key_Escape, Qt::NoModifier, 53, 0, "escape"},
        {"page down", Qt::Key_PageDown, Qt::NoModifier, 121, 0, "page down"},
        {"return", Qt::Key_Return, Qt::NoModifier, 36, 0, ""},
        {"key the files cannot name", Qt::Key_VolumeUp, Qt::NoModifier, 0, 0, ""},
    };
    for (const Case& testCase : cases) {
        const HotKey hotKey = KeyPressMapping::hotKeyFor(testCase.qtKey, testCase.modifiers);
        // The case name is streamed into each expectation so a failure names its row.
        EXPECT_EQ(hotKey.keyCode(), testCase.keyCode) << testCase.name;
        EXPECT_EQ(hotKey.modifierFlags(), testCase.modifierFlags) << testCase.name;
        EXPECT_EQ(hotKey.description(), QString::fromUtf8(testCase.description)) << testCase.name;
    }
}

TEST(KeyPressMapping, AMacroReadFromAFileFiresOnTheKeyPressedHere)
{
    // A description as a file stores it, with the Qt press that must fire the macro read from it.
    struct Case {
        const char* description;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
    };
    // The last rows name only a character, which leaves no key code in the parsed HotKey. Both
    // "control-shift-%" and "control-%" must match the same Ctrl+Shift+% press.
    const Case cases[] = {
        {"F5", Qt::Key_F5, Qt::NoModifier},
        {"shift-up arrow", Qt::Key_Up, Qt::ShiftModifier},
        {"KP7", Qt::Key_7, Qt::KeypadModifier},
        {"control-F12", Qt::Key_F12, Qt::ControlModifier},
        {"option-shift-escape", Qt::Key_Escape, Qt::AltModifier | Qt::ShiftModifier},
        // Keys outside the named keys come back from a file with their character alone.
        {"control-g", Qt::Key_G, Qt::ControlModifier},
        {"option-a", Qt::Key_A, Qt::AltModifier},
        {"command-shift-K", Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier},
        {"control-shift-%", Qt::Key_Percent, Qt::ControlModifier | Qt::ShiftModifier},
        {"control-%", Qt::Key_Percent, Qt::ControlModifier | Qt::ShiftModifier},
        {"option-]", Qt::Key_BracketRight, Qt::AltModifier},
    };
    for (const Case& testCase : cases) {
        // A new macro is made for each row, so firingMacro only ever sees a one-macro list.
        auto macro = std::make_shared<Macro>();
        macro->setHotKey(HotKey::fromDescription(QString::fromUtf8(testCase.description)));
        const HotKey pressed = KeyPressMapping::hotKeyFor(testCase.qtKey, testCase.modifiers);
        // firingMacro returns the macro itself, compared by shared pointer, when the press
        // matches.
        EXPECT_EQ(MacroKeys::firingMacro(pressed, {macro}), macro) << testCase.description;
    }
}

} // namespace
