/*
 * Tests FrameFit::fitted, which fits a stored frame into a given area no smaller than a minimum
 * size. It also tests FrameFit::bounded, which first turns any floating frame into an integer
 * rectangle. Each table row is checked under its own SCOPED_TRACE.
 */
#include "model/FrameFit.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

// PrintTo sits in Qt's namespace beside QRect, so gtest finds it by argument lookup and a failure
// prints the rectangle.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", "
         << rect.height() << ")";
}
QT_END_NAMESPACE

namespace {

TEST(FrameFit, AStoredFrameIsFittedToTheScreenArea)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize minimum(200, 150);
    struct Case {
        const char* what;
        QRect frame;
        QRect area;
        QRect expected;
    };
    for (const Case& c : {
             // Traced: huge and placed keeps height 900 but clips width to 1280, so x is 0, and y
             // 200 moves to 1024 - 900 = 124. Off the screen moves to 1280 - 800 = 480 and 1024 -
             // 600 = 424. A zero or negative size grows to the 200 by 150 minimum. An area smaller
             // than the minimum wins over it. An empty area only applies the minimum and keeps the
             // position.
             Case{"normal", {100, 100, 800, 600}, screen, {100, 100, 800, 600}},
             Case{"huge", {0, 0, 40000, 40000}, screen, screen},
             Case{"huge and placed", {300, 200, 40000, 900}, screen, {0, 124, 1280, 900}},
             Case{"above and left of the screen", {-500, -300, 800, 600}, screen, {0, 0, 800, 600}},
             Case{"off the screen", {5000, 5000, 800, 600}, screen, {480, 424, 800, 600}},
             Case{"zero size", {100, 100, 0, 0}, screen, {100, 100, 200, 150}},
             Case{"negative size", {100, 100, -50, -80}, screen, {100, 100, 200, 150}},
             // The area of a second screen, below a panel.
             Case{"an area that does not start at 0",
                  {1290, 0, 800, 600},
                  {1280, 30, 1920, 1050},
                  {1290, 30, 800, 600}},
             Case{"an area smaller than the minimum",
                  {0, 0, 800, 600},
                  {0, 0, 100, 120},
                  {0, 0, 100, 120}},
             Case{"no area", {-20, 10, 0, 300}, {}, {-20, 10, 200, 300}},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameFit::fitted(c.frame, c.area, minimum), c.expected);
    }
}

TEST(FrameFit, AFrameOfAnyNumbersFits)
{
    const QRect screen(0, 0, 1280, 1024);
    const QSize minimum(200, 150);
    constexpr qreal notANumber = std::numeric_limits<qreal>::quiet_NaN();
    constexpr qreal infinity = std::numeric_limits<qreal>::infinity();
    struct Case {
        const char* what;
        QRectF frame;
        QRect expected;
    };
    for (const Case& c : {
             // Numbers too large for an integer end as the whole screen; NaN and infinity end at
             // 0, 0 with the minimum size.
             Case{"as a version 1 world keeps it", {20, 40, 480, 270}, {20, 40, 480, 270}},
             Case{"huge", {0, 0, 40000, 40000}, screen},
             Case{"beyond any integer", {1e300, -1e300, 1e300, 1e12}, {0, 0, 1280, 1024}},
             Case{"not numbers", {notANumber, infinity, notANumber, -infinity}, {0, 0, 200, 150}},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameFit::fitted(FrameFit::bounded(c.frame), screen, minimum), c.expected);
    }
}

} // namespace
