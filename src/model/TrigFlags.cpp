/*
 * Supplies the trigger flag names written to files, plus one further spelling that is accepted
 * only when reading.
 */
#include "model/TrigFlags.h"

namespace {

// Order fixes the written text: disabled and gag together give "disabled+gag". Bit 0x10 has no
// entry, so it is never written or read.
constexpr FlagName writingNames[] = {
    {TrigFlags::matchExactly, u"matchExactly"},
    {TrigFlags::matchToEndOfWord, u"matchToEndOfWord"},
    {TrigFlags::matchWholeLine, u"matchWholeLine"},
    {TrigFlags::disabled, u"disabled"},
    {TrigFlags::gag, u"gag"},
    {TrigFlags::matchAtStart, u"matchAtStart"},
    {TrigFlags::echoReply, u"echoReply"},
    {TrigFlags::caseSensitive, u"caseSensitive"},
    {TrigFlags::dontUseStyle, u"dontUseStyle"},
    {TrigFlags::useSubstitution, u"useSubstitution"},
    {TrigFlags::useRegex, u"useRegex"},
};

// Read only: fromFlagString maps this spelling to useSubstitution, and writing uses the table
// above, so a reloaded file is saved back as "useSubstitution".
constexpr FlagName readingAliasNames[] = {
    {TrigFlags::useSubstitution, u"useSubsitution"},
};

} // namespace

std::span<const FlagName> TrigFlags::writingTable()
{
    return writingNames;
}

std::span<const FlagName> TrigFlags::readingAliases()
{
    return readingAliasNames;
}
