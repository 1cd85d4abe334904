#include "screen/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ios>

TEST(Geometry, DistanceOfPoints) {
    EXPECT_FLOAT_EQ(Distance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(Distance(3, 4, 0, 0), 5.0f);
    EXPECT_EQ(Distance(17, -9, 17, -9), 0.0f);
    // The largest differences screen coordinates produce stay exact and positive.
    EXPECT_FLOAT_EQ(Distance(0, 0, 32767, 32767), static_cast<float>(std::sqrt(2.0 * 32767 * 32767)));
    // Beyond that the sum is not allowed to wrap into a negative root.
    EXPECT_FLOAT_EQ(Distance(-40000, 0, 40000, 0), 80000.0f);
    EXPECT_FLOAT_EQ(Distance(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), static_cast<float>(std::sqrt(2.0) * 4294967295.0));
}

TEST(Geometry, DistancePointToLine) {
    struct Case {
        int x1, y1, x2, y2, px, py;
        float expected;
    } cases[] = {
        {10, 0, 10, 50, 13, 999, 3.0f},  // vertical: only x counts
        {10, 50, 10, 0, 7, -5, 3.0f},
        {0, 0, 10, 0, 5, 3, 3.0f},
        {0, 0, 10, 0, 20, 0, 0.0f},  // the line, not the segment
        {0, 0, 10, 10, 10, 0, static_cast<float>(10.0 / std::sqrt(2.0))},
        {100, 100, 300, 200, 100, 100, 0.0f},
        // Slope 5/12: 3 exactly, one float step above it through the float slope, intercept,
        // numerator and root (in double throughout it would be 3).
        {1, 1, 13, 6, 16, 4, 0x1.800002p+1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") point (" << c.px
                                        << "," << c.py << ")");
        // To the last bit, the float roundings included.
        const float got = DistancePointToLine(c.x1, c.y1, c.x2, c.y2, c.px, c.py);
        EXPECT_EQ(got, c.expected) << std::hexfloat << got << " want " << c.expected;
    }
}

TEST(Geometry, DistancePointToLineRoundsThroughFloatSlope) {
    // A point 25 pixels from the line of slope -12/5, exactly: the float steps put it one step
    // inside the engine's corridor (distance < 25, strictly), which the engine was tuned with. In
    // double throughout it would be 25, outside.
    const float distance = DistancePointToLine(137, 119, 132, 131, 207, 16);
    EXPECT_EQ(distance, 0x1.8ffffep+4f) << std::hexfloat << distance;
    EXPECT_LT(distance, 25.0f);
}

TEST(Geometry, IsLessMargin) {
    struct Case {
        float a, b;
        bool expected;
    } cases[] = {
        {1.0f, 1.005f, false}, {1.0f, 1.02f, true}, {2.0f, 1.0f, false}, {1.0f, 1.0f, false},
        {-3.0f, 5.0f, true},   {NAN, 1.0f, false},  {1.0f, NAN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " b=" << c.b);
        EXPECT_EQ(IsLessMargin(c.a, c.b), c.expected);
    }
}

TEST(Geometry, RectCentre) {
    struct Case {
        int l, t, r, b, x, y;
    } cases[] = {
        {0, 0, 9, 9, 5, 5},
        {10, 10, 10, 10, 10, 10},
        {0, 0, 10, 20, 5, 10},
        {-10, -10, -1, -1, -5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
        const Point p = RectCentre(c.l, c.t, c.r, c.b);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(Geometry, RectangleMoves) {
    EXPECT_TRUE(RectEqual(NormalizeRectToOrigin({20, 30, 120, 80}), {0, 0, 100, 50}));
    EXPECT_TRUE(RectEqual(NormalizeRectToOrigin({-5, -7, 5, 3}), {0, 0, 10, 10}));
    EXPECT_TRUE(RectEqual(OffsetRectX({1, 2, 3, 4}, 10), {11, 2, 13, 4}));
    EXPECT_TRUE(RectEqual(OffsetRectY({1, 2, 3, 4}, -10), {1, -8, 3, -6}));
    EXPECT_FALSE(RectEqual({1, 2, 3, 4}, {1, 2, 3, 5}));
}

TEST(Geometry, PointEqualRecognisesMarkers) {
    EXPECT_TRUE(PointEqual(-1, -1, -1, -1));
    EXPECT_TRUE(PointEqual(Point{0, 0}, Point{0, 0}));
    EXPECT_FALSE(PointEqual(-1, 0, -1, -1));
    EXPECT_FALSE(PointEqual(0, -1, -1, -1));
}
