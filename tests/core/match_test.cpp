#include "screen/match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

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

// The matcher against the plain scan on one input: the same answer and the same first position.
// Sets *found to the answer.
testing::AssertionResult SameAsThePlainScan(const CxImage& area, const CxImage& t, int tolerance, bool tolerant, int percent,
                                            bool* found) {
    Point expected{-5, -5}, actual{-5, -5};
    const bool want = ReferenceMatch(area, t, tolerance, tolerant, percent, &expected);
    const bool got =
        tolerant ? MatchImageTolerant(area, t, tolerance, percent, &actual) : MatchImage(area, t, tolerance, &actual);
    *found = got;
    if (got == want && actual.x == expected.x && actual.y == expected.y) return testing::AssertionSuccess();
    return testing::AssertionFailure() << area.GetWidth() << "x" << area.GetHeight() << " template " << t.GetWidth() << "x"
                                       << t.GetHeight() << " tolerance " << tolerance << " percent " << percent
                                       << (tolerant ? " tolerant" : "") << (area.IsIndexed() || t.IsIndexed() ? " palette" : "")
                                       << ": matcher " << got << " at (" << actual.x << "," << actual.y << "), plain scan "
                                       << want << " at (" << expected.x << "," << expected.y << ")";
}

}  // namespace

TEST(MatchImage, FirstMatchWinsUpperRowThenLeft) {
    CxImage t;
    SmallTemplate(t);
    struct Case {
        int W, H;
        Point a, b;  // two top-left corners holding the template
        Point centre;
    } cases[] = {
        {20, 14, {12, 3}, {2, 9}, {13, 4}},          // upper row wins although further right
        {20, 14, {2, 9}, {12, 3}, {13, 4}},          // whichever was pasted first
        {20, 14, {9, 5}, {4, 5}, {5, 6}},            // same row: the left one
        {20, 14, {0, 0}, {17, 12}, {1, 1}},          // the very first position
        {200, 12, {150, 3}, {70, 3}, {71, 4}},       // same row, far apart
        {200, 12, {65, 5}, {62, 5}, {63, 6}},        // either side of a multiple of 64
        {200, 12, {130, 2}, {3, 9}, {131, 3}},       // upper row, far to the right
        {200, 12, {197, 10}, {190, 10}, {191, 11}},  // the last row, the last position too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " at " << c.a.x << "," << c.a.y << " and " << c.b.x << ","
                                        << c.b.y);
        CxImage area;
        Make24(area, c.W, c.H, kGrey);
        Paste(area, t, c.a.x, c.a.y);
        Paste(area, t, c.b.x, c.b.y);
        for (const bool tolerant : {false, true}) {
            Point centre{-7, -7};
            // 20 % of 6 pixels lets one miss.
            EXPECT_TRUE(tolerant ? MatchImageTolerant(area, t, 0, 20, &centre) : MatchImage(area, t, 0, &centre));
            EXPECT_EQ(centre.x, c.centre.x);
            EXPECT_EQ(centre.y, c.centre.y);
        }
    }
}

TEST(MatchImage, TolerancePerChannelBothEndsIncluded) {
    const CxColorRef base = CxRgb(100, 150, 200);
    struct Case {
        int tolerance, dr, dg, db;
        bool fits;
    } cases[] = {
        {0, 0, 0, 0, true},        {0, 1, 0, 0, false},    {0, 0, 0, -1, false},       {25, 25, 25, 25, true},
        {25, -25, -25, -25, true}, {25, 0, 26, 0, false},  {25, 0, -26, 0, false},     {25, 26, 0, 0, false},
        {25, 0, 0, 26, false},     {25, 0, 0, -26, false}, {25, 25, -26, 25, false},   {35, 35, -35, 35, true},
        {65, 65, 65, 55, true},    {-1, 0, 0, 0, false},   {160, 100, -150, 55, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tolerance " << c.tolerance << " d " << c.dr << "," << c.dg << "," << c.db);
        // The template once at (2, 1), its pixel (0, 1) moved by the case's differences.
        CxImage t, area;
        Make24(t, 2, 2, base);
        Put(t, 1, 1, CxRgb(0, 0, 0));
        Make24(area, 6, 5, CxRgb(255, 255, 255));
        Paste(area, t, 2, 1);
        Put(area, 2, 2,
            CxRgb(static_cast<uint8_t>(100 + c.dr), static_cast<uint8_t>(150 + c.dg), static_cast<uint8_t>(200 + c.db)));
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

// The misses are counted exactly at every limit: one position, the template with `allowed` and then
// allowed + 1 pixels changed, for limits either side of powers of two, and at 29 % of 100 pixels,
// where the limit's single precision counts (29; truncated in double precision it would be 28).
TEST(MatchImage, TolerantLimitsAtEveryCount) {
    struct Case {
        int w, h, percent;
        int32_t allowed;
    } cases[] = {{10, 10, 1, 1},    {10, 10, 2, 2},     {10, 10, 3, 3},   {10, 10, 7, 7},   {10, 10, 8, 8},    {10, 10, 31, 31},
                 {10, 10, 32, 32},  {10, 10, 63, 63},   {10, 10, 64, 64}, {10, 10, 99, 99}, {20, 15, 85, 255}, {20, 20, 64, 256},
                 {40, 25, 51, 510}, {70, 30, 50, 1050}, {2, 1, 50, 1},    {10, 10, 29, 29}};
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.percent << "%");
        ASSERT_EQ(ToleratedMisses(c.percent, c.w * c.h), c.allowed);
        CxImage t;
        Make24(t, c.w, c.h, CxRgb(40, 80, 120));
        for (int i = 0; i < c.w * c.h; i += 3) Put(t, i % c.w, i / c.w, CxRgb(200, 80, 120));
        std::vector<int> pixels(size_t(c.w * c.h));
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = int(i);
        std::shuffle(pixels.begin(), pixels.end(), random);
        for (const int misses : {c.allowed, c.allowed + 1}) {
            CxImage area;
            Make24(area, c.w, c.h, CxRgb(0, 0, 0));
            Paste(area, t, 0, 0);
            for (int m = 0; m < misses; ++m) {
                const int x = pixels[size_t(m)] % c.w, y = pixels[size_t(m)] / c.w;
                const CxColorRef was = ColourAt(area, x, y);
                Put(area, x, y, CxRgb(CxRed(was), static_cast<uint8_t>(CxGreen(was) + 26), CxBlue(was)));
            }
            Point centre{-1, -1};
            EXPECT_EQ(MatchImageTolerant(area, t, 25, c.percent, &centre), misses == c.allowed) << misses << " misses";
        }
    }
}

// 57 % of 100 pixels is 57 in single precision, 56 truncated in double precision.
TEST(MatchImage, ToleratedMissesInSinglePrecision) {
    struct Case {
        int percent;
        int64_t pixels;
        int32_t limit;
    } cases[] = {{15, 100, 15}, {15, 529, 79}, {0, 529, 0},   {100, 169, 169}, {33, 3, 0},
                 {34, 3, 1},    {7, 1000, 70}, {-5, 100, -5}, {57, 100, 57}};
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
        for (CxColorRef& ink : inks)
            ink = CxRgb(static_cast<uint8_t>(100 + pick(60)), static_cast<uint8_t>(100 + pick(60)),
                        static_cast<uint8_t>(100 + pick(60)));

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
                Put(t, pick(w), pick(h),
                    CxRgb(static_cast<uint8_t>(CxRed(c) + pick(21) - 10), CxGreen(c),
                          static_cast<uint8_t>(CxBlue(c) + pick(9) - 4)));
            }
        } else {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) Put(t, x, y, inks[pick(colours)]);
        }
        const int tolerances[] = {0, 0, 1, 5, 25, 65, 300, -1};
        const int tolerance = tolerances[pick(8)];
        const bool tolerant = pick(2) == 0;
        const int percent = pick(5) == 0 ? 0 : pick(60);

        bool got = false;
        ASSERT_TRUE(SameAsThePlainScan(area, t, tolerance, tolerant, percent, &got));
        found += got;
    }
    // The inputs must exercise both answers.
    EXPECT_GT(found, 600);
    EXPECT_LT(found, 2400);
}

// The same on pictures wider than the 64 positions decided together and taller than a template:
// near-flat pages (one colour, a few off pixels, some just inside the tolerance and some just
// outside) searched for one-colour templates, templates with a few off pixels and templates cut
// from the page; the template sometimes as large as the page, sometimes 1 x 1, and runs of one
// colour longer than 64 pixels.
TEST(MatchImage, SameAnswerAsThePlainScanOnNearFlatPictures) {
    std::mt19937 random(20250301);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto near = [&](uint8_t v, int by) { return static_cast<uint8_t>(std::clamp(v + by, 0, 255)); };
    int found = 0;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int widths[] = {1 + pick(150), 63 + pick(4), 127 + pick(4), 16 * (1 + pick(9))};
        const int W = widths[pick(4)], H = 1 + pick(30);
        const int tolerances[] = {0, 0, 1, 25, 25, 65, 254, 255, -1};
        const int tolerance = tolerances[pick(9)];
        const int reach = std::clamp(tolerance, 0, 255);
        const uint8_t br = static_cast<uint8_t>(pick(256)), bg = static_cast<uint8_t>(pick(256)),
                      bb = static_cast<uint8_t>(pick(256));
        const CxColorRef page = CxRgb(br, bg, bb);

        // Off pixels: some a step past the tolerance in one channel, some just within it, some far.
        CxImage area;
        Make24(area, W, H, page);
        const int spacing = 2 + pick(40);
        for (int i = pick(spacing); i < W * H; i += 1 + pick(2 * spacing)) {
            const int by = pick(3) == 0 ? reach : reach + 1;
            const int sign = pick(2) ? 1 : -1;
            CxColorRef off;
            switch (pick(4)) {
                case 0:
                    off = CxRgb(near(br, sign * by), bg, bb);
                    break;
                case 1:
                    off = CxRgb(br, near(bg, sign * by), bb);
                    break;
                case 2:
                    off = CxRgb(br, bg, near(bb, sign * by));
                    break;
                default:
                    off =
                        CxRgb(static_cast<uint8_t>(pick(256)), static_cast<uint8_t>(pick(256)), static_cast<uint8_t>(pick(256)));
            }
            Put(area, i % W, i / W, off);
        }

        const bool whole = pick(8) == 0, single = pick(8) == 0;
        const int w = whole ? W : single ? 1 : 1 + pick(std::min(W, 70)), h = whole ? H : single ? 1 : 1 + pick(std::min(H, 12));
        CxImage t;
        switch (pick(3)) {
            case 0:  // the page's colour, or one a step away in a channel
                Make24(t, w, h, pick(2) ? page : CxRgb(br, near(bg, pick(2) ? reach : reach + 1), bb));
                break;
            case 1:  // the page's colour with a few off pixels
                Make24(t, w, h, page);
                for (int k = 1 + pick(3); k > 0; --k) Put(t, pick(w), pick(h), ColourAt(area, pick(W), pick(H)));
                break;
            default: {  // cut from the page
                Make24(t, w, h, page);
                const int x0 = pick(W - w + 1), y0 = pick(H - h + 1);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) Put(t, x, y, ColourAt(area, x0 + x, y0 + y));
            }
        }
        const bool tolerant = pick(2) == 0;
        const int percent = pick(4) == 0 ? 0 : pick(20);

        bool got = false;
        ASSERT_TRUE(SameAsThePlainScan(area, t, tolerance, tolerant, percent, &got));
        found += got;
    }
    EXPECT_GT(found, 120);
    EXPECT_LT(found, 480);
}

// A template of thousands of colours on a large picture: more distinct colours than the matcher
// keeps the misses of, so that most are worked out at each use; found where it was cut from.
TEST(MatchImage, ManyColoursOnALargePicture) {
    std::mt19937 random(5);
    CxImage area, t;
    Make24(area, 1100, 300, CxRgb(0, 0, 0));
    for (uint32_t row = 0; row < 300; ++row) {
        uint8_t* p = area.GetBits(row);
        for (int x = 0; x < 1100; ++x, p += 3) {
            p[0] = 9;
            p[1] = static_cast<uint8_t>(random());
            p[2] = static_cast<uint8_t>(random());
        }
    }
    // Cut from (900, 20): template row y is area row y + 20 from the top.
    Make24(t, 120, 270, CxRgb(0, 0, 0));
    for (uint32_t y = 0; y < 270; ++y) std::memcpy(t.GetBits(269 - y), area.GetBits(299 - 20 - y) + 3 * 900, 3 * 120);
    for (const int tolerance : {0, 25}) {
        Point centre{-1, -1}, expected{-1, -1};
        ASSERT_TRUE(MatchImage(area, t, tolerance, &centre));
        ASSERT_TRUE(ReferenceMatch(area, t, tolerance, false, 0, &expected));
        EXPECT_EQ(centre.x, expected.x);
        EXPECT_EQ(centre.y, expected.y);
    }
    Put(area, 950, 200, CxRgb(0, 0, 0));
    Point centre{-1, -1};
    EXPECT_FALSE(MatchImage(area, t, 0, &centre));
    EXPECT_TRUE(MatchImageTolerant(area, t, 0, 1, &centre));
    EXPECT_EQ(centre.x, 960);
    EXPECT_EQ(centre.y, 155);
}

// Runs of one colour of 1, 2, 3, 63, 64, 65 and 130 pixels: a pixel one step outside the tolerance
// anywhere in a run fails the position, wherever the run falls against the 64 positions decided
// together. The template fits nowhere else on the plain area.
TEST(MatchImage, EveryPixelOfARunCounts) {
    const CxColorRef a = CxRgb(90, 120, 160), b = CxRgb(30, 200, 60), c = CxRgb(200, 40, 140);
    CxImage t;
    Make24(t, 130, 4, a);
    for (int x = 0; x < 130; ++x) {
        Put(t, x, 1, (x / 2) % 2 ? a : b);
        Put(t, x, 2, (x / 3) % 2 ? b : c);
        Put(t, x, 3, x < 63 ? a : x == 63 ? b : x < 128 ? c : a);
    }
    for (const int at : {0, 3, 61}) {
        CxImage area;
        Make24(area, 200, 6, a);
        Paste(area, t, at, 1);
        Point centre{-1, -1};
        ASSERT_TRUE(MatchImage(area, t, 25, &centre)) << "template at " << at;
        EXPECT_EQ(centre.x, at + 65);
        EXPECT_EQ(centre.y, 3);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 130; ++x) {
                const CxColorRef was = ColourAt(t, x, y);
                Put(area, at + x, 1 + y, CxRgb(CxRed(was), static_cast<uint8_t>(CxGreen(was) + 26), CxBlue(was)));
                ASSERT_FALSE(MatchImage(area, t, 25, &centre)) << "template at " << at << ", off pixel at " << x << "," << y;
                Put(area, at + x, 1 + y, was);
            }
        }
    }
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
