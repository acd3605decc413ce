/*
 * Makes a kept frame showable: bounded turns any real numbers into whole pixels within ±2^24, and
 * fitted clamps each side's length between the minimum and the area, then slides the frame inside.
 */
#include "model/FrameFit.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any screen, and far from where the sums of coordinates overflow.
constexpr qreal farthest = 1 << 24;

} // namespace

QRect FrameFit::fitted(const QRect& frame, const QRect& area, const QSize& minimum)
{
    if (area.isEmpty())
        return {frame.topLeft(), frame.size().expandedTo(minimum)};
    const int width = fittedLength(frame.width(), minimum.width(), area.width());
    const int height = fittedLength(frame.height(), minimum.height(), area.height());
    // Length never exceeds available, so each clamp's upper bound is not below its lower one;
    // frame (-50,10,3000x500) in area (0,0,1920x1080) with minimum 400x300 becomes
    // (0,10,1920x500).
    return {fittedStart(frame.x(), width, area.x(), area.width()),
            fittedStart(frame.y(), height, area.y(), area.height()), width, height};
}

QRect FrameFit::bounded(const QRectF& frame)
{
    return {boundedInt(frame.x()), boundedInt(frame.y()), boundedInt(frame.width()),
            boundedInt(frame.height())};
}

int FrameFit::boundedInt(qreal value)
{
    if (!std::isfinite(value))
        return 0;
    // lround rounds halves away from zero, so 10.5 gives 11.
    return static_cast<int>(std::lround(std::clamp(value, -farthest, farthest)));
}

int FrameFit::fittedLength(int length, int minimum, int available)
{
    return std::min(std::max(length, minimum), available);
}

int FrameFit::fittedStart(int start, int length, int areaStart, int available)
{
    return std::clamp(start, areaStart, areaStart + available - length);
}
