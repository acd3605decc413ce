/*
 * Checks the fixed table that gives each menu command its key combination. Every listed command
 * must yield its expected key, that key turned into a hot key must be reported as taken, and no
 * two table entries may share a command or a key with the same modifiers.
 */
#include "state/MenuShortcuts.h"
#include "reactions/KeyPressMapping.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Command = MenuShortcuts::Command;

struct CommandCase {
    Command command;
    QKeyCombination key;
};

// Lets gtest print a failing parameter as its command number instead of raw bytes.
void PrintTo(const CommandCase& testCase, std::ostream* out)
{
    *out << "command " << static_cast<int>(testCase.command);
}

class MenuShortcutFor : public testing::TestWithParam<CommandCase> {};

// The menus read each item's key here, and a hot key on that key is refused.
TEST_P(MenuShortcutFor, GivesTheItemsKeyWhichNoHotKeyMayTake)
{
    const CommandCase& testCase = GetParam();

    EXPECT_EQ(MenuShortcuts::forCommand(testCase.command), testCase.key);
    // The Qt key and modifiers go through the same mapping a key press uses, so takes() is checked
    // on exactly the hot key a user pressing that combination would get.
    EXPECT_TRUE(MenuShortcuts::takes(
        KeyPressMapping::hotKeyFor(testCase.key.key(), testCase.key.keyboardModifiers())));
}

constexpr auto control = Qt::ControlModifier;
constexpr auto controlShift = Qt::ControlModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Commands, MenuShortcutFor,
    testing::Values(CommandCase{Command::newItem, QKeyCombination(control, Qt::Key_N)},
                    CommandCase{Command::open, QKeyCombination(control, Qt::Key_O)},
                    CommandCase{Command::close, QKeyCombination(control, Qt::Key_W)},
                    CommandCase{Command::save, QKeyCombination(control, Qt::Key_S)},
                    CommandCase{Command::saveAs, QKeyCombination(controlShift, Qt::Key_S)},
                    CommandCase{Command::quit, QKeyCombination(control, Qt::Key_Q)},
                    CommandCase{Command::undo, QKeyCombination(control, Qt::Key_Z)},
                    CommandCase{Command::redo, QKeyCombination(controlShift, Qt::Key_Z)},
                    CommandCase{Command::cut, QKeyCombination(control, Qt::Key_X)},
                    CommandCase{Command::copy, QKeyCombination(control, Qt::Key_C)},
                    CommandCase{Command::paste, QKeyCombination(control, Qt::Key_V)},
                    CommandCase{Command::selectAll, QKeyCombination(control, Qt::Key_A)},
                    CommandCase{Command::preferences, QKeyCombination(control, Qt::Key_Comma)}));

TEST(MenuShortcuts, GivesEveryCommandOneKeyOfItsOwn)
{
    const auto& shortcuts = MenuShortcuts::all();
    // Each pair is compared once; a key counts as shared only when its modifiers also match, so
    // Control-S and Control-Shift-S can both be in the table.
    for (auto first = shortcuts.begin(); first != shortcuts.end(); ++first)
        for (auto second = first + 1; second != shortcuts.end(); ++second) {
            EXPECT_NE(first->command, second->command);
            EXPECT_FALSE(first->key == second->key && first->modifiers == second->modifiers);
        }
}

} // namespace
