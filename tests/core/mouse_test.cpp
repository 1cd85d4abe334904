/*
 * Checks the pure helpers behind mouse input: scaling a pixel to the 0 to 65535 absolute range,
 * picking a point in a rectangle from two random numbers, and choosing which button to press and
 * which to test when the buttons are swapped. Each test is a table of inputs and expected outputs,
 * so no real mouse or screen is touched.
 */
#include "screen/mouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>

// The scale is pixel * 65535 / (extent - 1), so the last pixel, extent - 1, gives exactly 65535;
// results beyond int32 stay at its limits, and an extent of 1 or less gives 0 instead of dividing
// by zero or a negative.
TEST(Mouse, AbsoluteCoordinatesSpanTheScreen) {
    struct Case {
        int32_t pixel, extent, expected;
    } cases[] = {
        {960, 1920, 32784},  // 960 * 65535 / 1919, truncated
        {1919, 1920, 65535},
        {0, 1920, 0},
        {540, 1080, 32797},
        {1079, 1080, 65535},
        {639, 1280, 32741},
        {-1, 1920, -34},       // off the screen to the left: truncated toward zero
        {3839, 1920, 131104},  // a second screen to the right
        {INT32_MAX, 1920, INT32_MAX},
        {INT32_MIN, 1920, INT32_MIN},
        {5, 1, 0},  // no span to scale by
        {5, 0, 0},
        {5, -7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.pixel << " of " << c.extent);
        EXPECT_EQ(AbsoluteMouseCoordinate(c.pixel, c.extent), c.expected);
    }
}

TEST(Mouse, RandomPointNeverTakesTheRightColumnOrBottomRow) {
    std::set<int32_t> xs, ys;
    // Every r from 0 to 32767 is tried; with a span of 2 the offset is r % 2, so right and bottom
    // (102) are exclusive.
    for (int r = 0; r <= 32767; ++r) {
        const Point p = RandomPointInRect(100, 100, 102, 102, r, 32767 - r);
        xs.insert(p.x);
        ys.insert(p.y);
    }
    EXPECT_EQ(xs, (std::set<int32_t>{100, 101}));
    EXPECT_EQ(ys, (std::set<int32_t>{100, 101}));
}

TEST(Mouse, RandomPointInRect) {
    struct Case {
        int32_t left, top, right, bottom;
        int randomX, randomY;
        int32_t x, y;
    } cases[] = {
        {10, 20, 50, 30, 0, 0, 10, 20},
        {10, 20, 50, 30, 39, 9, 49, 29},
        {10, 20, 50, 30, 40, 10, 10, 20},
        {10, 20, 50, 30, 32767, 32767, 10 + 32767 % 40, 20 + 32767 % 10},
        {-30, -20, -10, 0, 5, 5, -25, -15},
        // No span to divide by: the rectangle's left column or top row.
        {7, 8, 7, 8, 1234, 4321, 7, 8},  // one pixel, both corners inclusive
        {7, 8, 3, 20, 1234, 3, 7, 11},   // inverted horizontally
        {7, 8, 30, 2, 3, 1234, 10, 8},   // inverted vertically
        // A span wider than int32 still picks a point inside.
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 32767, 0, INT32_MIN + 32767, INT32_MIN},
        // A negative value (not from rand) still lands inside.
        {10, 20, 50, 30, -1, -1, 49, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rect (" << c.left << "," << c.top << "," << c.right << "," << c.bottom << ") random "
                                        << c.randomX << "," << c.randomY);
        // Each coordinate is the low edge plus the random value modulo the span, so 40 in a span
        // of 40 wraps back to 10, a span of zero or less yields the low edge, and -1 wraps to the
        // far end (49, 29) rather than falling below it.
        const Point p = RandomPointInRect(c.left, c.top, c.right, c.bottom, c.randomX, c.randomY);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(Mouse, ButtonSwap) {
    struct Case {
        int button;
        bool swapped;
        MouseButton press, test;
    } cases[] = {
        {0, false, MouseButton::Left, MouseButton::Left},    {1, false, MouseButton::Right, MouseButton::Right},
        {2, false, MouseButton::Middle, MouseButton::Right}, {7, false, MouseButton::Right, MouseButton::Right},
        {-1, false, MouseButton::Right, MouseButton::Right}, {0, true, MouseButton::Right, MouseButton::Right},
        {1, true, MouseButton::Left, MouseButton::Left},     {2, true, MouseButton::Middle, MouseButton::Left},
        {7, true, MouseButton::Left, MouseButton::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << (c.swapped ? " swapped" : ""));
        // Button 0 is left, 1 right, 2 middle, and any other value is treated as right; swapping
        // exchanges left and right for the press, while the middle button is tested as right, or
        // as left when swapped.
        EXPECT_EQ(ButtonToPress(c.button, c.swapped), c.press);
        EXPECT_EQ(ButtonToTest(c.button, c.swapped), c.test);
    }
}
