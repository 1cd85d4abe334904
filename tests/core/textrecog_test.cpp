#include "screen/textrecog.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "glyph_scene.h"
#include "screen/glyph_table.h"
#include "screen/score_font.h"

using namespace glyphtest;

namespace {

// The score area: 98 x 24 pixels at a place in a larger snapshot, with the score reader's arguments.
constexpr Rect kScoreArea{300, 120, 397, 143};
constexpr int kTol = 25;

TextRecog ScoreReader(int glyphSet = kGlyphSetScore) {
    TextRecog reader;
    reader.Init(nullptr, 503, 291, glyphSet);
    return reader;
}

std::string ReadScore(const CxImage& scene, const TextRecog& reader, int advance = 1, bool trimRows = true) {
    return reader.ReadText(CaptureFrom(scene), kScoreArea, kWhite, kBlack, {}, kTol, advance, trimRows);
}

void DrawScore(const CxImage& scene, int x, int y, int height, std::string_view text) {
    ASSERT_TRUE(DrawScoreText(PixelsOf(scene), kScoreArea.left + x, kScoreArea.top + y, height, text));
}

}  // namespace

TEST(GlyphSignature, RunsPerRowFromTheTop) {
    CxImage glyph;
    ImageFromArt(&glyph, {"..###.", "#....#", "......"});
    EXPECT_EQ(SignatureOf(glyph), (GlyphSignature{2, 3, 1, 0, 1, 4, 1, 0, 6, 0, -1}));
    // Background is the exact colour: a pixel one step off is ink.
    SetPixel(glyph, 0, 2, CxRgb(0, 0, 1));
    EXPECT_EQ(SignatureOf(glyph), (GlyphSignature{2, 3, 1, 0, 1, 4, 1, 0, 1, 5, 0, -1}));
}

TEST(GlyphSignature, NoneForPaletteOrEmptyImages) {
    CxImage palette;
    palette.Create(4, 3, 8, 0);
    GlyphSignature s{1, 2, 3};
    EXPECT_FALSE(BuildGlyphSignature(palette, kBlack, &s));
    EXPECT_TRUE(s.empty());
    CxImage empty;
    EXPECT_FALSE(BuildGlyphSignature(empty, kBlack, &s));
    EXPECT_TRUE(s.empty());
}

TEST(GlyphTable, FormatAndSections) {
    const std::span<const int32_t> t = GlyphTable();
    ASSERT_GE(t.size(), 8u);
    // Section 2001 first and empty, section 2002 last, ending the table.
    EXPECT_EQ((std::vector<int32_t>(t.begin(), t.begin() + 7)), (std::vector<int32_t>{2001, 2, 1, 2000, 2002, 9, 1}));
    EXPECT_EQ(t.back(), kGlyphSectionEnd);
    // Every glyph: rows of 1, 3 or 5 runs that begin and end with background, all rows one width,
    // then a digit code; no value 2000 to 2002 inside.
    size_t i = 7, glyphs = 0;
    while (i + 1 < t.size()) {
        SCOPED_TRACE(testing::Message() << "glyph " << glyphs);
        int width = -1, runs = 0, sum = 0;
        for (; t[i] >= 0; ++i) {
            ASSERT_LT(t[i], 2000);
            if (t[i] != 0) {
                ++runs;
                sum += t[i];
                continue;
            }
            EXPECT_TRUE(runs == 1 || runs == 3 || runs == 5) << runs;
            if (width < 0) width = sum;
            EXPECT_EQ(sum, width);
            runs = sum = 0;
        }
        EXPECT_TRUE(t[i] == -9999 || (t[i] >= -9 && t[i] <= -1)) << t[i];
        ++i;
        ++glyphs;
    }
    EXPECT_EQ(i + 1, t.size());
    EXPECT_GT(glyphs, 0u);
}

TEST(GlyphTable, ThirdGlyphOfTheScoreSectionIsTheOne) {
    const std::span<const int32_t> t = GlyphTable();
    std::vector<int32_t> one = {6, 2, 1, 0, 5, 3, 1, 0, 4, 4, 1, 0, 2, 6, 1, 0, 1, 7, 1, 0, 1, 3, 1, 3, 1, 0, 1, 1, 3, 3, 1, 0};
    for (int k = 0; k < 10; ++k) one.insert(one.end(), {5, 3, 1, 0});
    one.push_back(-1);
    size_t i = 7;
    for (int skip = 0; skip < 2; ++skip) {
        while (t[i] >= 0) ++i;
        ++i;
    }
    ASSERT_LE(i + one.size(), t.size());
    EXPECT_EQ(std::vector<int32_t>(t.begin() + i, t.begin() + i + one.size()), one);
    // And it is exactly what the reader cuts from the font's 17-row '1'.
    CxImage glyph;
    ScoreGlyphImage(&glyph, 17, '1');
    EXPECT_EQ(SignatureOf(glyph), one);
}

TEST(MatchGlyphSignature, RulesOfTheMatch) {
    // Section 7 accepts 2 run errors and 1 row error; its glyphs are two rows high.
    const std::vector<int32_t> table = {2001, 2, 1, 2000,                              //
                                        7,    2, 1,                                    //
                                        2,    3, 2, 0,    1, 5, 1,   0, -1,            // '1'
                                        2,    3, 2, 0,    1, 2, 1,   2, 1,  0, -9999,  // '0'
                                        7,    0, 7, 0,    7, 0, -65,                   // 'A': three rows
                                        2000};
    struct Case {
        const char* what;
        GlyphSignature signature;
        int set;
        char expected;
    } cases[] = {
        {"exact", {2, 3, 2, 0, 1, 5, 1, 0, -1}, 7, '1'},
        {"runs off by one are free", {3, 2, 3, 0, 2, 4, 2, 0, -1}, 7, '1'},
        {"two run errors", {4, 3, 2, 0, 1, 5, 3, 0, -1}, 7, '1'},
        {"three run errors: the next glyph is tried", {4, 1, 2, 0, 1, 2, 4, 2, 1, 0, -1}, 7, '.'},
        {"one row with another run count: the first acceptable glyph wins over an exact later one",
         {2, 3, 2, 0, 1, 2, 1, 2, 1, 0, -1},
         7,
         '1'},
        {"that row's leading runs are still compared", {5, 1, 2, 0, 4, 2, 1, 2, 1, 0, -1}, 7, '.'},
        {"two rows with other run counts", {8, 0, 1, 1, 1, 1, 1, 1, 1, 0, -1}, 7, '.'},
        {"the later glyph when the first fails", {7, 0, 1, 2, 1, 2, 1, 0, -1}, 7, '0'},
        {"one row taller never matches", {2, 3, 2, 0, 1, 5, 1, 0, 1, 5, 1, 0, -1}, 7, '.'},
        {"three rows match the three-row glyph", {7, 0, 6, 0, 8, 0, -1}, 7, 'A'},
        {"one row shorter never matches", {2, 3, 2, 0, -1}, 7, '.'},
        {"a section without glyphs", {2, 3, 2, 0, 1, 5, 1, 0, -1}, 2001, '.'},
        {"a set id the table does not hold", {2, 3, 2, 0, 1, 5, 1, 0, -1}, 2002, '.'},
        {"a set id equal to a run length is no header", {2, 3, 2, 0, 1, 5, 1, 0, -1}, 5, '.'},
        {"no signature", {}, 7, '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MatchGlyphSignature(table, c.set, c.signature), c.expected);
    }
}

TEST(MatchGlyphSignature, ScoreSectionLimits) {
    // Twelve rows of (3, 3, 3); a row read as (5, 3, 3) costs one run error. Nine are accepted, ten
    // are not; one row of another run count is accepted with them, two are not.
    std::vector<int32_t> table = {2002, 9, 1};
    for (int r = 0; r < 12; ++r) table.insert(table.end(), {3, 3, 3, 0});
    table.insert(table.end(), {-4, 2000});
    auto signature = [](int runErrors, int rowErrors) {
        GlyphSignature s;
        for (int r = 0; r < 12; ++r) {
            if (r < rowErrors)
                s.insert(s.end(), {3, 3, 3, 1, 1, 0});  // same leading runs, two more
            else
                s.insert(s.end(), {r - rowErrors < runErrors ? 5 : 3, 3, 3, 0});
        }
        s.push_back(-1);
        return s;
    };
    EXPECT_EQ(MatchGlyphSignature(table, 2002, signature(9, 0)), '4');
    EXPECT_EQ(MatchGlyphSignature(table, 2002, signature(10, 0)), '.');
    EXPECT_EQ(MatchGlyphSignature(table, 2002, signature(9, 1)), '4');
    EXPECT_EQ(MatchGlyphSignature(table, 2002, signature(0, 2)), '.');
}

TEST(MatchGlyphSignature, NeverReadsPastTheTable) {
    // Tables cut short at every length, in buffers of exactly that size (the sanitizers watch).
    const std::vector<int32_t> full = {2002, 9, 1, 2, 3, 2, 0, 1, 5, 1, 0, -1, 2000};
    const GlyphSignature match = {2, 3, 2, 0, 1, 5, 1, 0, -1};
    const GlyphSignature taller = {2, 3, 2, 0, 1, 5, 1, 0, 1, 5, 1, 0, -1};
    const GlyphSignature fewerRuns = {7, 0, 7, 0, -1};
    const GlyphSignature moreRuns = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, -1};
    for (size_t n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE(testing::Message() << n << " values");
        const std::vector<int32_t> cut(full.begin(), full.begin() + n);
        const char expected = n >= 12 ? '1' : '.';
        EXPECT_EQ(MatchGlyphSignature(cut, 2002, match), expected);
        EXPECT_EQ(MatchGlyphSignature(cut, 2002, taller), '.');
        MatchGlyphSignature(cut, 2002, fewerRuns);
        MatchGlyphSignature(cut, 2002, moreRuns);
        MatchGlyphSignature(cut, 2001, match);
    }
}

TEST(MatchGlyphSignature, DecodesCodes) {
    struct Case {
        int32_t code;
        char expected;
    } cases[] = {{-9999, '0'}, {-1, '1'},   {-5, '5'},   {-9, '9'},        {-65, 'A'},
                 {-46, '.'},   {-10, '\n'}, {-321, 'A'}, {INT32_MIN, '\0'}};
    for (const Case& c : cases) EXPECT_EQ(DecodeGlyphCode(c.code), c.expected) << c.code;
}

TEST(FindColourPixel, ModesDirectionsAndBounds) {
    CxImage image;
    ImageFromArt(&image, {"......", "...#..", ".#..#.", "......", ".#....", "......"});
    struct Case {
        const char* what;
        int x1, y1, x2, y2, mode, dir;
        bool inclusive;
        bool expected;
        Point found;
    } cases[] = {
        {"mode 1 from the top: leftmost of the first row", 0, 0, 6, 6, 1, 0, false, true, {3, 1}},
        {"mode 1 from the bottom", 0, 0, 6, 6, 1, 1, false, true, {1, 4}},
        {"bottom bound is exclusive", 0, 0, 6, 4, 1, 1, false, true, {1, 2}},
        {"inclusive takes in the bound", 0, 0, 5, 4, 1, 1, true, true, {1, 4}},
        {"mode 0 leftmost, the upper in its column", 0, 0, 6, 6, 0, 0, false, true, {1, 2}},
        {"mode 0 rightmost", 0, 0, 6, 6, 0, 1, false, true, {4, 2}},
        {"columns limited", 2, 0, 4, 6, 0, 0, false, true, {3, 1}},
        {"bounds beyond the image are limited", 0, 3, 99, 99, 1, 0, false, true, {1, 4}},
        {"negative bounds are limited", -5, -5, 2, 2, 1, 0, true, true, {1, 2}},
        {"no match", 0, 5, 6, 6, 1, 0, false, false, {-1, -1}},
        {"empty region", 4, 4, 2, 2, 1, 0, false, false, {-1, -1}},
        {"unknown mode", 0, 0, 6, 6, 2, 0, false, false, {-1, -1}},
        {"unknown dir", 0, 0, 6, 6, 1, 2, false, false, {-1, -1}},
        {"x1 at the width: found untouched", 6, 0, 9, 6, 1, 0, false, false, {77, 77}},
        {"y1 past the height: found untouched", 0, 8, 6, 9, 1, 0, false, false, {77, 77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Point found{77, 77};
        EXPECT_EQ(FindColourPixel(image, kWhite, &found, c.x1, c.y1, c.x2, c.y2, c.mode, c.dir, c.inclusive, 0), c.expected);
        EXPECT_EQ(found.x, c.found.x);
        EXPECT_EQ(found.y, c.found.y);
    }
}

TEST(FindColourPixel, ToleranceOn24BitExactOnPalette) {
    CxImage image;
    MakeImage(&image, 3, 1, kBlack);
    SetPixel(image, 2, 0, CxRgb(230, 255, 240));
    Point found;
    EXPECT_TRUE(FindColourPixel(image, kWhite, &found, 0, 0, 3, 1, 1, 0, false, 25));
    EXPECT_EQ(found.x, 2);
    EXPECT_FALSE(FindColourPixel(image, kWhite, &found, 0, 0, 3, 1, 1, 0, false, 24));
    EXPECT_TRUE(FindColourPixel(image, kBlack, &found, 0, 0, 3, 1, 0, 1, false, INT_MAX));  // every pixel
    EXPECT_EQ(found.x, 2);
    EXPECT_FALSE(FindColourPixel(image, kWhite, &found, 0, 0, 3, 1, 1, 0, false, INT_MIN));

    CxImage palette;
    palette.Create(3, 1, 8, 0);
    CxRgbQuad* entries = palette.GetPalette();
    entries[1] = CxRgbQuad{250, 250, 250, 0};
    entries[2] = CxRgbQuad{255, 255, 255, 0};
    palette.SetPixelIndex(0, 0, 0);
    palette.SetPixelIndex(1, 0, 1);
    palette.SetPixelIndex(2, 0, 2);
    EXPECT_TRUE(FindColourPixel(palette, kWhite, &found, 0, 0, 3, 1, 0, 0, false, 25));
    EXPECT_EQ(found.x, 2);  // the near-white entry is no match, whatever the tolerance
}

TEST(TextRecogColumns, GlyphStartAndBlankColumn) {
    CxImage masked;
    ImageFromArt(&masked, {"#..##.#.##", "#...#....#"});
    // Rectangle (10, 50, 19, 51): 10 x 2, the bitmap's size.
    auto start = [&](int x) { return TextRecog::FindGlyphStart(masked, 10, 50, 19, 51, x, kWhite); };
    auto blank = [&](int x) { return TextRecog::FindBlankColumn(masked, 10, 50, 19, 51, x, kWhite); };
    EXPECT_EQ(start(0), 2);  // column 0 touches the edge: its glyph is passed over
    EXPECT_EQ(start(3), 5);  // starting on ink: that glyph is passed over too
    EXPECT_EQ(start(5), 5);
    EXPECT_EQ(start(6), 7);
    EXPECT_EQ(start(8), -1);  // the last glyph reaches the edge after ink only
    EXPECT_EQ(blank(0), 1);
    EXPECT_EQ(blank(3), 5);
    EXPECT_EQ(blank(8), -1);  // ink up to the right edge
    EXPECT_EQ(blank(10), -1);
    // A rectangle narrower than the bitmap limits the scan; a wider one has blank columns beyond it.
    EXPECT_EQ(TextRecog::FindGlyphStart(masked, 0, 0, 5, 1, 3, kWhite), -1);
    EXPECT_EQ(TextRecog::FindBlankColumn(masked, 0, 0, 11, 1, 8, kWhite), 10);
}

TEST(TextRecog, ToNumber) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"...", 0},
        {"1.5", 15},
        {"-12", -12},
        {"1-2", 12},
        {"x-3", 3},
        {"007", 7},
        {"99999999", 99999999},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"123456789012345678901234567890", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(TextRecog::ToNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextRecog, ReadsEveryScoreInEveryHeight) {
    // Numbers 0 .. 99999999, half drawn by value and half by length, at any place of the score area
    // that leaves a blank column on each side and the area's last row free; read back exactly, also
    // with every channel of every pixel moved by up to the reader's tolerance.
    std::mt19937 random(20261212);
    const TextRecog reader = ScoreReader();
    const int areaWidth = kScoreArea.right - kScoreArea.left + 1, areaHeight = kScoreArea.bottom - kScoreArea.top + 1;
    CxImage scene;
    MakeImage(&scene, 420, 160, CxRgb(40, 90, 160));
    for (int height : kScoreFontHeights) {
        int read = 0;
        for (int k = 0; k < 400; ++k) {
            uint32_t number;
            if (k % 2 == 0) {
                number = std::uniform_int_distribution<uint32_t>(0, 99999999)(random);
            } else {
                const int digits = std::uniform_int_distribution<int>(1, 8)(random);
                uint32_t low = 1;
                for (int d = 1; d < digits; ++d) low *= 10;
                number = std::uniform_int_distribution<uint32_t>(digits == 1 ? 0 : low, low * 10 - 1)(random);
            }
            const std::string text = std::to_string(number);
            const int width = ScoreTextWidth(text, height);
            ASSERT_LE(width, areaWidth - 2) << text << " does not fit at height " << height;
            const int x = std::uniform_int_distribution<int>(1, areaWidth - 1 - width)(random);
            const int y = std::uniform_int_distribution<int>(0, areaHeight - 1 - height)(random);
            const bool noisy = k % 4 >= 2;

            // The score area is black wherever the score box does not reach.
            for (int yy = kScoreArea.top; yy <= kScoreArea.bottom; ++yy)
                for (int xx = kScoreArea.left; xx <= kScoreArea.right; ++xx) SetPixel(scene, xx, yy, kBlack);
            DrawScore(scene, x, y, height, text);
            if (noisy) {
                std::uniform_int_distribution<int> noise(-kTol, kTol);
                for (int yy = kScoreArea.top; yy <= kScoreArea.bottom; ++yy)
                    for (int xx = kScoreArea.left; xx <= kScoreArea.right; ++xx) {
                        uint8_t* p = PixelAt(scene, xx, yy);
                        for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(std::clamp(p[ch] + noise(random), 0, 255));
                    }
            }
            const std::string got = ReadScore(scene, reader);
            ASSERT_EQ(got, text) << "height " << height << " at (" << x << "," << y << ")" << (noisy ? " with noise" : "");
            EXPECT_EQ(TextRecog::ToNumber(got), static_cast<int>(number));
            ++read;
        }
        EXPECT_EQ(read, 400);
    }
}

TEST(TextRecog, ReadingEdgeCases) {
    struct Case {
        const char* what;
        int x, y, height;
        const char* drawn;
        int advance;
        const char* expected;
    } cases[] = {
        {"ink in column 0: its glyph is skipped", 0, 3, 17, "1234", 1, "234"},
        {"a glyph reaching the last column ends the reading", 98 - ScoreTextWidth("1234", 17), 3, 17, "1234", 1, "123"},
        {"neighbours share their one blank column", 1, 3, 13, "11111", 1, "11111"},
        {"no blank column at the right edge reads nothing", 98 - ScoreTextWidth("7", 9), 3, 9, "7", 1, ""},
        {"a glyph reaching the last row is cut one row short", 5, 24 - 17, 17, "8", 1, "."},
        {"one row above the last row reads", 5, 23 - 17, 17, "8", 1, "8"},
        {"a negative advance never reads a glyph twice", 5, 3, 10, "407", -50, "407"},
        {"advance 0 goes on from the glyph's last column", 5, 3, 10, "407", 0, "407"},
    };
    const TextRecog reader = ScoreReader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CxImage scene;
        MakeImage(&scene, 420, 160, kBlack);
        DrawScore(scene, c.x, c.y, c.height, c.drawn);
        EXPECT_EQ(ReadScore(scene, reader, c.advance), c.expected);
    }
}

TEST(TextRecog, GlyphsWithoutABlankColumnAreCutAsOne) {
    CxImage scene;
    MakeImage(&scene, 420, 160, kBlack);
    DrawScore(scene, 5, 3, 12, "4");
    DrawScore(scene, 5 + FindScoreGlyph(12, '4')->width, 3, 12, "2");  // touching: no gap
    DrawScore(scene, 40, 3, 12, "9");
    EXPECT_EQ(ReadScore(scene, ScoreReader()), ".9");
}

TEST(TextRecog, TallerOrShorterGlyphNeverMatches) {
    // The 17-row '1' with one of its stem rows doubled, and with one removed.
    const ScoreGlyph& one = *FindScoreGlyph(17, '1');
    for (int extra : {1, -1}) {
        SCOPED_TRACE(extra);
        CxImage scene;
        MakeImage(&scene, 420, 160, kBlack);
        const int rows = one.height + extra;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < one.width; ++x)
                if (one.Ink(x, std::min(y, one.height - 1)))
                    SetPixel(scene, kScoreArea.left + 5 + x, kScoreArea.top + 2 + y, kWhite);
        EXPECT_EQ(ReadScore(scene, ScoreReader()), ".");
    }
}

TEST(TextRecog, AreasWithoutAReadableGlyph) {
    const TextRecog reader = ScoreReader();
    CxImage scene;
    MakeImage(&scene, 420, 160, kBlack);
    EXPECT_EQ(ReadScore(scene, reader), "");  // no ink at all
    EXPECT_EQ(TextRecog::ToNumber(ReadScore(scene, reader)), 0);

    // Ink only in the area's last row, which the trim does not search: no row outside the area is
    // read, and the glyph is unknown.
    for (int x = 10; x < 14; ++x) SetPixel(scene, kScoreArea.left + x, kScoreArea.bottom, kWhite);
    SetPixel(scene, kScoreArea.left + 11, kScoreArea.bottom + 1, kWhite);  // below the area: never seen
    std::vector<Rect> cuts;
    const std::string text = reader.ReadText(
        [&](const Rect& r, CxImage* out) {
            cuts.push_back(r);
            return Crop(scene, r, out);
        },
        kScoreArea, kWhite, kBlack, {}, kTol, 1, true);
    EXPECT_EQ(text, ".");
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[1].top, kScoreArea.bottom);
    EXPECT_EQ(cuts[1].bottom, kScoreArea.bottom);
    EXPECT_EQ(cuts[1].left, kScoreArea.left + 9);
    EXPECT_EQ(cuts[1].right, kScoreArea.left + 14);

    // A capture that fails yields nothing.
    EXPECT_EQ(reader.ReadText([](const Rect&, CxImage*) { return false; }, kScoreArea, kWhite, kBlack, {}, kTol, 1, true), "");
}

TEST(TextRecog, UnknownGlyphsAndTheTokenSet) {
    CxImage scene;
    MakeImage(&scene, 420, 160, kBlack);
    DrawScore(scene, 3, 3, 13, "35");
    DrawArt(scene, kScoreArea.left + 40, kScoreArea.top + 3, {"#####", "#...#", "#####"});  // no digit
    DrawScore(scene, 50, 3, 13, "7");

    std::vector<int> widths;
    const UnknownGlyphSink sink = [&](const CxImage& glyph) { widths.push_back(static_cast<int>(glyph.GetWidth())); };
    const std::string text = ScoreReader().ReadText(CaptureFrom(scene), kScoreArea, kWhite, kBlack, sink, kTol, 1, true);
    EXPECT_EQ(text, "35.7");
    EXPECT_EQ(TextRecog::ToNumber(text), 357);
    EXPECT_EQ(widths, std::vector<int>{7});  // only the unknown one, with its blank columns

    // The token set holds no glyphs: every glyph is '.', and the number 0.
    const std::string tokens =
        ScoreReader(kGlyphSetTokens).ReadText(CaptureFrom(scene), kScoreArea, kWhite, kBlack, {}, kTol, 1, true);
    EXPECT_EQ(tokens, "....");
    EXPECT_EQ(TextRecog::ToNumber(tokens), 0);
    // A set the table does not hold reads as unknown glyphs too.
    EXPECT_EQ(ScoreReader(4).ReadText(CaptureFrom(scene), kScoreArea, kWhite, kBlack, {}, kTol, 1, true), "....");
}

TEST(TextRecog, PaletteCapturesMatchNothing) {
    // An 8-bit screen: the capture is a palette image. Glyphs are still cut where the palette holds
    // the exact ink colour, but no signature is built, so none is recognised; nothing crashes.
    CxImage scene;
    MakeImage(&scene, 420, 160, kBlack);
    DrawScore(scene, 3, 3, 17, "42");
    auto paletteCapture = [&](const Rect& r, CxImage* out) {
        CxImage rgb;
        if (!Crop(scene, r, &rgb)) return false;
        out->Create(rgb.GetWidth(), rgb.GetHeight(), 8, 0);
        CxRgbQuad* entries = out->GetPalette();
        entries[0] = CxRgbQuad{0, 0, 0, 0};
        entries[255] = CxRgbQuad{255, 255, 255, 0};
        for (uint32_t y = 0; y < rgb.GetHeight(); ++y)
            for (uint32_t x = 0; x < rgb.GetWidth(); ++x)
                out->SetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(y), rgb.GetBits(y)[3 * x] ? 255 : 0);
        return true;
    };
    const TextRecog reader = ScoreReader();
    std::vector<int> unknown;
    const std::string text = reader.ReadText(
        paletteCapture, kScoreArea, kWhite, kBlack, [&](const CxImage& g) { unknown.push_back(g.GetBpp()); }, kTol, 1, true);
    EXPECT_EQ(text, "..");
    EXPECT_EQ(unknown, (std::vector<int>{8, 8}));
    CxImage glyph;
    paletteCapture(Rect{kScoreArea.left + 3, kScoreArea.top + 3, kScoreArea.left + 14, kScoreArea.top + 19}, &glyph);
    EXPECT_EQ(reader.RecogniseGlyph(glyph, kWhite, kBlack, kTol), '.');
}

TEST(TextRecog, RecogniseGlyphTolerance) {
    // The section's loose match: one pixel more or less at a stroke's edge changes runs by 1.
    const TextRecog reader = ScoreReader();
    CxImage glyph;
    ScoreGlyphImage(&glyph, 13, '6');
    EXPECT_EQ(reader.RecogniseGlyph(glyph, kWhite, kBlack, kTol), '6');
    SetPixel(glyph, 3, 0, CxRgb(230, 230, 230));  // within tolerance: still ink
    EXPECT_EQ(reader.RecogniseGlyph(glyph, kWhite, kBlack, kTol), '6');
    SetPixel(glyph, 1, 6, CxRgb(229, 255, 255));  // red 26 below: background, one run longer
    EXPECT_EQ(reader.RecogniseGlyph(glyph, kWhite, kBlack, kTol), '6');
    CxImage blank;
    MakeImage(&blank, 8, 13, CxRgb(229, 229, 229));
    EXPECT_EQ(reader.RecogniseGlyph(blank, kWhite, kBlack, kTol), '.');  // no ink pixel at all
}
