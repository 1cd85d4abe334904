// The lit pixels of a mask: their bounding box and their list, in rows from the top.
#include "screen/lit_pixels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/core/image_builder.h"
#include "tests/core/rect_expect.h"

TEST(LitPixels, NothingLitGivesNoBoxAndNoPoints) {
    CxImage black;
    Make24(black, 9, 7, CxRgb(0, 0, 0));
    // With nothing lit, every edge of the box is -1.
    ExpectRect(BoundingBoxOfLitPixels(black), {-1, -1, -1, -1}, "black");
    // One channel of 1 is lit.
    Put(black, 8, 6, CxRgb(0, 0, 1));
    // The box runs from the lit pixel to one past it on the right and bottom, so pixel (8, 6)
    // gives {8, 6, 9, 7}.
    ExpectRect(BoundingBoxOfLitPixels(black), {8, 6, 9, 7}, "corner");
    // A palette picture is never read.
    const CxColorRef palette[2] = {CxRgb(0, 0, 0), CxRgb(255, 255, 255)};
    CxImage indexed;
    Make8(indexed, 5, 5, palette, 2);
    PutIndex(indexed, 2, 2, 1);
    ExpectRect(BoundingBoxOfLitPixels(indexed), {-1, -1, -1, -1}, "palette");
    std::vector<Point> points{{7, 7}};
    // CollectLitPixels skips the 8-bit picture too, leaving the list's existing point as it was.
    CollectLitPixels(indexed, {0, 0}, &points);
    EXPECT_EQ(points.size(), 1u);
}

TEST(LitPixels, TheyComeInRowsFromTheTopAndAreAppendedWithTheOrigin) {
    CxImage mask;
    Make24(mask, 6, 4, CxRgb(0, 0, 0));
    Put(mask, 4, 1, CxRgb(255, 0, 0));
    Put(mask, 1, 1, CxRgb(255, 0, 0));
    Put(mask, 3, 0, CxRgb(255, 0, 0));
    Put(mask, 0, 3, CxRgb(255, 0, 0));
    std::vector<Point> out{{-5, -5}};  // not emptied first
    // Points are appended after the existing one, in rows from the top and left to right within a
    // row, each shifted by the origin (100, 50).
    CollectLitPixels(mask, {100, 50}, &out);
    const std::vector<std::pair<int, int>> want{{-5, -5}, {103, 50}, {101, 51}, {104, 51}, {100, 53}};
    ASSERT_EQ(out.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(out[i].x, want[i].first) << i;
        EXPECT_EQ(out[i].y, want[i].second) << i;
    }
    std::vector<Point> local;
    // With origin (0, 0), the first point is the top row's pixel at (3, 0).
    CollectLitPixels(mask, {0, 0}, &local);
    ASSERT_EQ(local.size(), 4u);
    EXPECT_EQ(local[0].x, 3);
    EXPECT_EQ(local[0].y, 0);
}
