/*
 * Supplies the table that pairs each WorldFlags bit with the name written for it.
 */
#include "model/WorldFlags.h"

namespace {

constexpr FlagName writingNames[] = {
    {WorldFlags::ansi, u"ansi"},
    {WorldFlags::echoCmds, u"echoCmds"},
    {WorldFlags::echoCR, u"echoCR"},
    {WorldFlags::html, u"html"},
};

} // namespace

std::span<const FlagName> WorldFlags::writingTable()
{
    return writingNames;
}
