#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

// Where a window frame kept from an earlier run, or read from a world file, may go on the screen
// there is now. A frame larger than the screen, off it, or without a size would make a window the
// desktop cannot show: a huge one takes gigabytes to draw, and one off the screen is out of reach.
class FrameFit {
public:
    // `frame` sized and moved to lie inside `area`: each side at most the area's and at least
    // `minimum`'s (the area wins when it is smaller still), then moved as little as it takes. An
    // empty area bounds nothing but the minimum.
    static QRect fitted(const QRect& frame, const QRect& area, const QSize& minimum);
    // A frame read as numbers, which may be anything, in whole pixels that can be fitted: a
    // number that is not one counts as 0, and one beyond any screen as the farthest.
    static QRect bounded(const QRectF& frame);

private:
    static int boundedInt(qreal value);
    static int fittedLength(int length, int minimum, int available);
    static int fittedStart(int start, int length, int areaStart, int available);
};
