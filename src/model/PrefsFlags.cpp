/*
 * Supplies the word written for each preference flag, one entry per Flag value, in bit order.
 */
#include "model/PrefsFlags.h"

namespace {

constexpr FlagName writingNames[] = {
    {PrefsFlags::commandEcho, u"commandEcho"},
    {PrefsFlags::startupPicker, u"startupPicker"},
    {PrefsFlags::muteSound, u"muteSound"},
    {PrefsFlags::muteSpeaking, u"muteSpeaking"},
    {PrefsFlags::muteClicker, u"muteClicker"},
    {PrefsFlags::muteBell, u"muteBell"},
    {PrefsFlags::startupClicker, u"startupClicker"},
    {PrefsFlags::useKeypad, u"useKeypad"},
    {PrefsFlags::trigsClosed, u"trigsClosed"},
    {PrefsFlags::varsClosed, u"varsClosed"},
    {PrefsFlags::debug, u"debug"},
    {PrefsFlags::monoFontsOnly, u"monoFontsOnly"},
    {PrefsFlags::defaultWordWrap, u"defaultWordWrap"},
    {PrefsFlags::dontWarnPicker, u"dontWarnPicker"},
    {PrefsFlags::startupEventsWindow, u"startupEventsWindow"},
};

} // namespace

std::span<const FlagName> PrefsFlags::writingTable()
{
    // A span over this static array, so the view stays valid for the whole program.
    return writingNames;
}
