/*
 * Table-driven check of TypingKeys::belongsToInput: each Qt key code and modifier set is turned
 * into a HotKey by KeyPressMapping::hotKeyFor, then paired with the text the key event would
 * carry. Plain and shifted printing keys, keypad digits, Return, the keypad's Enter, Up and Down
 * are expected to go to the command input. Control and Meta chords, Tab, Escape, Backspace, Page
 * Down, Left and F1 are expected to stay away from it.
 */
#include "worldDocument/TypingKeys.h"
#include "QtPrinters.h"
#include "reactions/KeyPressMapping.h"

#include <gtest/gtest.h>

namespace {

TEST(TypingKeys, WhatIsTypedInTheOutputBelongsToTheCommandInput)
{
    // text stands for what the key event carries; it is empty for keys that type nothing, such as
    // arrows and F1.
    struct Case {
        const char* label;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool toInput;
    };
    const Case cases[] = {
        {"a letter", Qt::Key_L, Qt::NoModifier, QStringLiteral("l"), true},
        {"a capital", Qt::Key_L, Qt::ShiftModifier, QStringLiteral("L"), true},
        {"the space bar", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true},
        {"a letter of another layout", Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"), true},
        {"a keypad digit", Qt::Key_8, Qt::KeypadModifier, QStringLiteral("8"), true},
        {"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), true},
        {"Up", Qt::Key_Up, Qt::NoModifier, QString(), true},
        {"Down", Qt::Key_Down, Qt::NoModifier, QString(), true},
        {"Copy", Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), false},
        {"a letter with Super", Qt::Key_L, Qt::MetaModifier, QStringLiteral("l"), false},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), false},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), false},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), false},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, QString(), false},
        {"Left", Qt::Key_Left, Qt::NoModifier, QString(), false},
        {"F1", Qt::Key_F1, Qt::NoModifier, QString(), false},
    };
    // All rows run inside one test, so the label streamed after each check is what tells which key
    // failed.
    for (const Case& testCase : cases) {
        const HotKey pressed = KeyPressMapping::hotKeyFor(testCase.qtKey, testCase.modifiers);
        EXPECT_EQ(TypingKeys::belongsToInput(pressed, testCase.text), testCase.toInput)
            << testCase.label;
    }
}

} // namespace
