#include "screen/match.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/core/image_builder.h"
#include "tests/core/match_reference.h"

namespace {

constexpr CxColorRef kGrey = CxRgb(100, 100, 100);

// A 3 x 2 template of distinct colours.
void SmallTemplate(CxImage& t) {
    Make24(t, 3, 2, kGrey);
    Put(t, 0, 0, CxRgb(200, 10, 10));
    Put(t, 1, 0, CxRgb(10, 200, 10));
    Put(t, 2, 0, CxRgb(10, 10, 200));
    Put(t, 0, 1, CxRgb(50, 60, 70));
    Put(t, 2, 1, CxRgb(250, 250, 0));
}

}  // namespace

TEST(MatchImage, FirstMatchWinsUpperRowThenLeft) {
    CxImage t;
    SmallTemplate(t);
    struct Case {
        Point a, b;  // two top-left corners holding the template
        Point centre;
    } cases[] = {
        {{12, 3}, {2, 9}, {13, 4}},  // upper row wins although further right
        {{2, 9}, {12, 3}, {13, 4}},  // whichever was pasted first
        {{9, 5}, {4, 5}, {5, 6}},    // same row: the left one
        {{0, 0}, {17, 12}, {1, 1}},  // the very first position
    };
    for (const Case& c : cases) {
        CxImage area;
        Make24(area, 20, 14, kGrey);
        Paste(area, t, c.a.x, c.a.y);
        Paste(area, t, c.b.x, c.b.y);
        Point centre{-7, -7};
        EXPECT_TRUE(MatchImage(area, t, 0, &centre));
        EXPECT_EQ(centre.x, c.centre.x);
        EXPECT_EQ(centre.y, c.centre.y);
    }
}

TEST(MatchImage, TolerancePerChannelBothEndsIncluded) {
    const CxColorRef base = CxRgb(100, 150, 200);
    struct Case {
        int tolerance, dr, dg, db;
        bool fits;
    } cases[] = {
        {0, 0, 0, 0, true},     {0, 1, 0, 0, false},    {0, 0, 0, -1, false},  {25, 25, 25, 25, true},
        {25, -25, -25, -25, true}, {25, 0, 26, 0, false}, {25, 0, -26, 0, false}, {25, 26, 0, 0, false},
        {25, 0, 0, 26, false},  {25, 0, 0, -26, false}, {25, 25, -26, 25, false}, {35, 35, -35, 35, true},
        {65, 65, 65, 55, true}, {-1, 0, 0, 0, false},   {160, 100, -150, 55, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tolerance " << c.tolerance << " d " << c.dr << "," << c.dg << "," << c.db);
        // The template once at (2, 1), its pixel (0, 1) moved by the case's differences.
        CxImage t, area;
        Make24(t, 2, 2, base);
        Put(t, 1, 1, CxRgb(0, 0, 0));
        Make24(area, 6, 5, CxRgb(255, 255, 255));
        Paste(area, t, 2, 1);
        Put(area, 2, 2, CxRgb(static_cast<uint8_t>(100 + c.dr), static_cast<uint8_t>(150 + c.dg), static_cast<uint8_t>(200 + c.db)));
        Point centre{-1, -1};
        EXPECT_EQ(MatchImage(area, t, c.tolerance, &centre), c.fits);
        if (c.fits) {
            EXPECT_EQ(centre.x, 3);
            EXPECT_EQ(centre.y, 2);
        } else {
            EXPECT_EQ(centre.x, -1);
        }
    }
}

TEST(MatchImage, SizesAndCentre) {
    CxImage t;
    Make24(t, 5, 4, CxRgb(1, 2, 3));
    Put(t, 4, 3, CxRgb(9, 9, 9));

    // A 5 x 4 template at (10, 20) of an area: centre (12, 22) from the area's corner.
    CxImage area;
    Make24(area, 40, 30, kGrey);
    Paste(area, t, 10, 20);
    Point centre;
    ASSERT_TRUE(MatchImage(area, t, 0, &centre));
    EXPECT_EQ(centre.x, 12);
    EXPECT_EQ(centre.y, 22);

    // As large as the area: one position.
    CxImage same;
    Make24(same, 5, 4, CxRgb(1, 2, 3));
    Put(same, 4, 3, CxRgb(9, 9, 9));
    ASSERT_TRUE(MatchImage(same, t, 0, &centre));
    EXPECT_EQ(centre.x, 2);
    EXPECT_EQ(centre.y, 2);
    Put(same, 0, 0, CxRgb(40, 2, 3));
    EXPECT_FALSE(MatchImage(same, t, 0, &centre));

    // One pixel wider or taller than the area: false, centre untouched.
    struct Case {
        int w, h;
    } larger[] = {{4, 4}, {5, 3}, {4, 3}};
    for (const Case& c : larger) {
        CxImage small;
        Make24(small, c.w, c.h, CxRgb(1, 2, 3));
        centre = {77, 88};
        EXPECT_FALSE(MatchImage(small, t, 255, &centre));
        EXPECT_FALSE(MatchImageTolerant(small, t, 255, 100, &centre));
        EXPECT_EQ(centre.x, 77);
        EXPECT_EQ(centre.y, 88);
    }

    // Pictures that failed to be made (a missing template, a failed capture) match nothing.
    CxImage empty;
    EXPECT_FALSE(MatchImage(area, empty, 0, &centre));
    EXPECT_FALSE(MatchImage(empty, t, 0, &centre));
    EXPECT_FALSE(MatchImage(empty, empty, 0, &centre));
    EXPECT_FALSE(MatchImageTolerant(area, empty, 0, 100, &centre));
    EXPECT_EQ(centre.x, 77);
}

TEST(MatchImage, TolerantCountsMisses) {
    // A 10 x 10 template at 15 %: 15 missing pixels pass, 16 do not.
    CxImage t;
    Make24(t, 10, 10, CxRgb(30, 60, 90));
    for (int i = 0; i < 10; ++i) Put(t, i, i, CxRgb(200, 200, 200));
    struct Case {
        int misses, percent;
        bool found;
    } cases[] = {{15, 15, true}, {16, 15, false}, {0, 0, true}, {1, 0, false}, {100, 100, true}, {1, -5, false}, {0, -5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.misses << " misses at " << c.percent << "%");
        CxImage area;
        Make24(area, 14, 12, CxRgb(255, 255, 255));
        Paste(area, t, 3, 2);
        for (int m = 0; m < c.misses; ++m) Put(area, 3 + (m * 7) % 10, 2 + m / 10 + (m % 3) * 3, CxRgb(0, 0, 0));
        Point centre{-1, -1};
        EXPECT_EQ(MatchImageTolerant(area, t, 25, c.percent, &centre), c.found);
        EXPECT_EQ(ReferenceMatch(area, t, 25, true, c.percent, &centre), c.found);
        if (c.found && c.percent < 100) {
            EXPECT_EQ(centre.x, 8);
            EXPECT_EQ(centre.y, 7);
        }
    }
}

TEST(MatchImage, ToleratedMissesInSinglePrecision) {
    struct Case {
        int percent;
        int64_t pixels;
        int32_t limit;
    } cases[] = {{15, 100, 15}, {15, 529, 79}, {0, 529, 0}, {100, 169, 169}, {33, 3, 0}, {34, 3, 1}, {7, 1000, 70}, {-5, 100, -5}};
    for (const Case& c : cases) EXPECT_EQ(ToleratedMisses(c.percent, c.pixels), c.limit) << c.percent << "% of " << c.pixels;
}

TEST(MatchImage, PaletteImagesMatchOnlyEqualColours) {
    const CxColorRef palette[] = {CxRgb(0, 0, 0), CxRgb(10, 20, 30), CxRgb(11, 20, 30), CxRgb(200, 0, 0)};
    CxImage area, t;
    Make8(area, 8, 6, palette, 4);
    Make8(t, 2, 2, palette, 4);
    PutIndex(t, 0, 0, 1);
    PutIndex(t, 1, 1, 3);
    // At (1, 1) one pixel is one step of red off; at (5, 3) all are exact.
    PutIndex(area, 1, 1, 2);
    PutIndex(area, 2, 2, 3);
    PutIndex(area, 5, 3, 1);
    PutIndex(area, 6, 4, 3);
    Point centre{-1, -1};
    ASSERT_TRUE(MatchImage(area, t, 25, &centre));  // the tolerance does not apply
    EXPECT_EQ(centre.x, 6);
    EXPECT_EQ(centre.y, 4);
    // Tolerant search on palette images allows no miss either.
    PutIndex(area, 5, 3, 2);
    centre = {-1, -1};
    EXPECT_FALSE(MatchImageTolerant(area, t, 25, 50, &centre));
    EXPECT_EQ(centre.x, -1);

    // A 24-bit template searched in a palette image compares colours exactly too.
    CxImage t24;
    Make24(t24, 2, 1, CxRgb(0, 0, 0));
    Put(t24, 1, 0, CxRgb(200, 0, 0));
    ASSERT_TRUE(MatchImage(area, t24, 0, &centre));
    EXPECT_EQ(centre.x, 2);
    EXPECT_EQ(centre.y, 2);
    Put(t24, 1, 0, CxRgb(201, 0, 0));
    EXPECT_FALSE(MatchImage(area, t24, 50, &centre));
}

// The ordered matcher against the plain scan on generated inputs: few colours close together, so
// that positions fit partly, and templates cut from the area, so that they fit somewhere, often in
// several places.
TEST(MatchImage, SameAnswerAsThePlainScan) {
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int W = 1 + pick(24), H = 1 + pick(16);
        const int w = 1 + pick(std::min(W + 1, 9)), h = 1 + pick(std::min(H + 1, 7));  // sometimes larger than the area
        const bool palette = pick(6) == 0;
        const int colours = 1 + pick(4);
        CxColorRef inks[4];
        for (CxColorRef& ink : inks) ink = CxRgb(static_cast<uint8_t>(100 + pick(60)), static_cast<uint8_t>(100 + pick(60)), static_cast<uint8_t>(100 + pick(60)));

        CxImage area, t;
        if (palette) {
            Make8(area, W, H, inks, 4);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) PutIndex(area, x, y, static_cast<uint8_t>(pick(colours)));
        } else {
            Make24(area, W, H, inks[0]);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) Put(area, x, y, inks[pick(colours)]);
        }
        Make24(t, w, h, inks[0]);
        if (w <= W && h <= H && pick(3) != 0) {
            const int x0 = pick(W - w + 1), y0 = pick(H - h + 1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) Put(t, x, y, ColourAt(area, x0 + x, y0 + y));
            // Nudge a few pixels so that tolerance and misses decide.
            for (int k = pick(3); k > 0; --k) {
                const CxColorRef c = ColourAt(t, pick(w), pick(h));
                Put(t, pick(w), pick(h), CxRgb(static_cast<uint8_t>(CxRed(c) + pick(21) - 10), CxGreen(c), static_cast<uint8_t>(CxBlue(c) + pick(9) - 4)));
            }
        } else {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) Put(t, x, y, inks[pick(colours)]);
        }
        const int tolerances[] = {0, 0, 1, 5, 25, 65, 300, -1};
        const int tolerance = tolerances[pick(8)];
        const bool tolerant = pick(2) == 0;
        const int percent = pick(5) == 0 ? 0 : pick(60);

        Point expected{-5, -5}, actual{-5, -5};
        const bool want = ReferenceMatch(area, t, tolerance, tolerant, percent, &expected);
        const bool got = tolerant ? MatchImageTolerant(area, t, tolerance, percent, &actual) : MatchImage(area, t, tolerance, &actual);
        ASSERT_EQ(got, want) << W << "x" << H << " template " << w << "x" << h << " tolerance " << tolerance << " percent "
                             << percent << (tolerant ? " tolerant" : "") << (palette ? " palette" : "");
        ASSERT_EQ(actual.x, expected.x);
        ASSERT_EQ(actual.y, expected.y);
        found += got;
    }
    // The inputs must exercise both answers.
    EXPECT_GT(found, 600);
    EXPECT_LT(found, 2400);
}

TEST(MatchImage, ComparisonOrderIsAPermutation) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const int w = 1 + static_cast<int>(random() % 30), h = 1 + static_cast<int>(random() % 30);
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 3);
        for (uint8_t& p : pixels) p = static_cast<uint8_t>(random() % 3 * 60);
        std::vector<int32_t> order = ComparisonOrder(pixels.data(), w * 3, w, h);
        ASSERT_EQ(order.size(), size_t(w) * size_t(h));
        std::sort(order.begin(), order.end());
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(order[size_t(i)], i);
    }
}
