#include "TrigFlags.h"

namespace {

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

constexpr FlagName readingNames[] = {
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
    {TrigFlags::useSubstitution, u"useSubsitution"}, // the spelling of older files
    {TrigFlags::useRegex, u"useRegex"},
};

} // namespace

std::span<const FlagName> TrigFlags::writingTable()
{
    return writingNames;
}

std::span<const FlagName> TrigFlags::readingTable()
{
    return readingNames;
}
