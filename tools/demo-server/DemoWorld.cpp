/*
 * Defines the four rooms in a vector whose positions are the indices used by exits, startRoom and
 * DemoConnection::room, and maps direction words to full names. Lantern Square, index 0, links
 * north, east and south to the other three, and each of those leads only back to it.
 */
#include "DemoWorld.h"

DemoWorld::DemoWorld()
{
    // Every exit target must be a valid index, because room() uses at(), which throws on a bad
    // one.
    m_rooms = {
        {QStringLiteral("Lantern Square"),
         QStringLiteral("Paper lanterns sway on strings above the cobbles. A fountain murmurs in "
                        "the middle of the square, and the smell of fresh bread drifts in from "
                        "somewhere."),
         {{QStringLiteral("north"), 1}, {QStringLiteral("east"), 2}, {QStringLiteral("south"), 3}}},
        {QStringLiteral("The Old Library"),
         QStringLiteral("Shelves climb into the dark. Dust hangs in the light of a single tall "
                        "window, and somewhere a page turns though nobody is reading."),
         {{QStringLiteral("south"), 0}}},
        {QStringLiteral("Harbour Quay"),
         QStringLiteral("Gulls wheel over moored fishing boats. Crates of silver fish are stacked "
                        "by the water, and a weathered sign reads \"Ferry: tomorrow, probably\"."),
         {{QStringLiteral("west"), 0}}},
        {QStringLiteral("The Mossy Garden"),
         QStringLiteral("Moss softens every stone of this walled garden. A stone stair leads down "
                        "to a cellar door, firmly locked."),
         {{QStringLiteral("north"), 0}}},
    };
}

QString DemoWorld::direction(const QString& word)
{
    // Maps each abbreviation to its full name; the full names also serve as the accepted long
    // forms.
    static const QMap<QString, QString> names = {
        {QStringLiteral("n"), QStringLiteral("north")},
        {QStringLiteral("s"), QStringLiteral("south")},
        {QStringLiteral("e"), QStringLiteral("east")},
        {QStringLiteral("w"), QStringLiteral("west")},
        {QStringLiteral("u"), QStringLiteral("up")},
        {QStringLiteral("d"), QStringLiteral("down")},
    };
    // Matching ignores case, so "N" and "North" both give "north".
    const QString lower = word.toLower();
    if (names.contains(lower))
        return names.value(lower);
    // A full name is found by scanning the map's values; "up" and "down" are understood, although
    // no room has such an exit, so move reports that there is no way.
    for (const QString& full : names)
        if (full == lower)
            return full;
    // An empty result means no direction, and move treats it as a way that cannot be taken.
    return {};
}
