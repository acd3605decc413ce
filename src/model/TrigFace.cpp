/*
 * Names the face bits for their text form, in the order that flagString writes them.
 */
#include "model/TrigFace.h"

namespace {

// Table order is writing order: a face with italic and bold is written "bold+italic".
constexpr FlagName writingNames[] = {
    {TrigFace::normal, u"normal"},       {TrigFace::bold, u"bold"},
    {TrigFace::italic, u"italic"},       {TrigFace::underline, u"underline"},
    {TrigFace::blink, u"blink"},         {TrigFace::inverse, u"inverse"},
    {TrigFace::foreColor, u"foreColor"}, {TrigFace::backColor, u"backColor"},
};

} // namespace

std::span<const FlagName> TrigFace::writingTable()
{
    return writingNames;
}
