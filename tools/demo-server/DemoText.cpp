/*
 * Builds the byte strings the demo server sends: the ANSI-coloured banner, the colour chart and
 * the flood lines. Each line ends in CR LF, and each coloured run is closed with the reset
 * sequence. Two helpers build foreground escapes for the 24-bit and 256-colour palettes.
 */
#include "DemoText.h"

#include <array>

namespace {

const QByteArray reset = QByteArrayLiteral("\x1b[0m");

// SGR 38;2 sets a 24-bit foreground colour; for example, trueColour(255, 100, 80) gives
// ESC[38;2;255;100;80m.
QByteArray trueColour(int red, int green, int blue)
{
    return "\x1b[38;2;" + QByteArray::number(red) + ';' + QByteArray::number(green) + ';' +
           QByteArray::number(blue) + 'm';
}

// SGR 38;5 picks one of the 256 palette entries as the foreground colour.
QByteArray colour256(int index)
{
    return "\x1b[38;5;" + QByteArray::number(index) + 'm';
}

} // namespace

QByteArray DemoText::banner()
{
    static const std::array<const char*, 5> art = {
        R"(   ___                   _             )", R"(  / _ \ _   _  ___  _ __| | __ _ _ __  )",
        R"( | | | | | | |/ _ \| '__| |/ _` | '_ \ )", R"( | |_| | |_| | (_) | |  | | (_| | | | |)",
        R"(  \__\_\\__,_|\___/|_|  |_|\__,_|_| |_|)",
    };
    QByteArray out = "\r\n";
    // A true-colour sunset gradient across the art, row by row.
    for (std::size_t row = 0; row < art.size(); ++row) {
        // Row r gets green 80 + 20r and blue 40 + 40r, so row 0 is (255, 80, 40) and row 4 is
        // (255, 160, 200).
        const int step = static_cast<int>(row) * 40;
        out += trueColour(255, 80 + step / 2, 40 + step) + art.at(row) + reset + "\r\n";
    }
    out += "\r\n";
    // Palette entries 196 to 201, each followed by six tildes, form a rule under the art.
    for (int index = 196; index <= 201; ++index)
        out += colour256(index) + "~~~~~~";
    out += reset + "\r\n";
    out += "\x1b[1;33m      Welcome to the Quorlan demo world.\x1b[0m\r\n";
    out += "\x1b[36m      A quiet town for trying out your client.\x1b[0m\r\n\r\n";
    return out;
}

QByteArray DemoText::colourChart()
{
    QByteArray out = "The 16 ANSI colours:\r\n";
    for (int bright = 0; bright < 2; ++bright) {
        // The bold prefix is combined with codes 30 to 37, and the labels run from 0 to 15; for
        // example, the bold pass labels code 33 as colour11.
        for (int index = 0; index < 8; ++index)
            out += "\x1b[" + QByteArray(bright ? "1;" : "") + QByteArray::number(30 + index) +
                   "m colour" + QByteArray::number(bright * 8 + index) + ' ';
        out += reset + "\r\n";
    }
    out += "The 256-colour cube:\r\n";
    for (int row = 0; row < 6; ++row) {
        // Background entries 16 to 231 in six rows of 36, so row 1 starts at 52.
        for (int column = 0; column < 36; ++column)
            out += "\x1b[48;5;" + QByteArray::number(16 + row * 36 + column) + "m ";
        out += reset + "\r\n";
    }
    out += "Greys: ";
    // Entries 232 to 255 are the palette's grey ramp.
    for (int index = 232; index < 256; ++index)
        out += "\x1b[48;5;" + QByteArray::number(index) + "m ";
    out += reset + "\r\nTrue colour: ";
    // Red rises from 0 to 235 while blue falls from 255 to 20, in 48 steps of 5, with green held
    // at 80.
    for (int step = 0; step < 48; ++step)
        out += "\x1b[48;2;" + QByteArray::number(step * 5) + ';' + QByteArray::number(80) + ';' +
               QByteArray::number(255 - step * 5) + "m ";
    out += reset + "\r\n";
    return out;
}

QByteArray DemoText::floodLine(qint64 number)
{
    static const std::array<const char*, 8> foes = {"goblin",    "cave troll",   "rat swarm",
                                                    "bandit",    "wraith",       "giant spider",
                                                    "mud golem", "kobold shaman"};
    static const std::array<const char*, 6> blows = {"slash", "pierce", "bash",
                                                     "claw",  "smite",  "bite"};
    // Picks deterministically from the line number as (number*7 + salt) mod size; for example,
    // number 2 gives foe index 17 % 8 = 1 and blow index 15 % 6 = 3.
    const auto pick = [number](std::size_t size, int salt) {
        return static_cast<std::size_t>((number * 7 + salt) % static_cast<qint64>(size));
    };
    const QByteArray foe = foes.at(pick(foes.size(), 3));
    const QByteArray blow = blows.at(pick(blows.size(), 1));
    // Damage cycles from 3 to 19, and HP from 120 down to 31, as the number grows.
    const QByteArray damage = QByteArray::number(3 + number % 17);
    const QByteArray hp = QByteArray::number(120 - number % 90);
    // The five line forms come in turn; for example, number 7 gives form 2, an arrival line.
    switch (number % 5) {
    case 0:
        return "\x1b[1;32mYou " + blow + " the " + foe + " for " + damage + " damage!\x1b[0m\r\n";
    case 1:
        return "\x1b[31mThe " + foe + "'s " + blow + " hits you for " + damage +
               " damage.\x1b[0m " + colour256(244) + "[HP " + hp + "/120]\x1b[0m\r\n";
    case 2:
        return trueColour(255, 200, 60) + "A " + foe + " arrives from the north, snarling." +
               reset + "\r\n";
    case 3:
        return "\x1b[35mYou dodge the " + foe + "'s clumsy " + blow + ".\x1b[0m\r\n";
    default:
        return "\x1b[33m(Round " + QByteArray::number(number) +
               ") Sparks fly as steel rings against stone.\x1b[0m\r\n";
    }
}
