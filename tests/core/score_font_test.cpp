#include "screen/score_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "glyph_scene.h"
#include "screen/textrecog.h"

using namespace glyphtest;

TEST(ScoreFont, GlyphsAreCutWhole) {
    // Ink in the first and last row and in every column: the reader's trim keeps every row and no
    // blank column splits a digit.
    for (int height : kScoreFontHeights)
        for (char d = '0'; d <= '9'; ++d) {
            SCOPED_TRACE(testing::Message() << "height " << height << " digit " << d);
            const ScoreGlyph* g = FindScoreGlyph(height, d);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->height, height);
            EXPECT_GE(g->width, 4);
            bool firstRow = false, lastRow = false;
            for (int y = 0; y < height; ++y) EXPECT_EQ(static_cast<int>(std::strlen(g->rows[y])), g->width);
            for (int x = 0; x < g->width; ++x) {
                firstRow |= g->Ink(x, 0);
                lastRow |= g->Ink(x, height - 1);
                bool column = false;
                for (int y = 0; y < height; ++y) column |= g->Ink(x, y);
                EXPECT_TRUE(column) << "column " << x;
            }
            EXPECT_TRUE(firstRow);
            EXPECT_TRUE(lastRow);
        }
    EXPECT_EQ(FindScoreGlyph(11, '1'), nullptr);
    EXPECT_EQ(FindScoreGlyph(17, 'x'), nullptr);
}

TEST(ScoreFont, NoDigitPassesForAnotherUnderTheScoreMatch) {
    // The score section accepts 9 run errors and 1 row error; within a height, no digit's glyph may
    // accept another digit's picture, whatever order a table puts them in.
    for (int height : kScoreFontHeights)
        for (char a = '0'; a <= '9'; ++a) {
            CxImage image;
            ScoreGlyphImage(&image, height, a);
            std::vector<int32_t> table = {2002, 9, 1};
            const GlyphSignature glyph = SignatureOf(image);
            table.insert(table.end(), glyph.begin(), glyph.end() - 1);
            table.insert(table.end(), {-'x', 2000});
            for (char b = '0'; b <= '9'; ++b) {
                ScoreGlyphImage(&image, height, b);
                EXPECT_EQ(MatchGlyphSignature(table, 2002, SignatureOf(image)), a == b ? 'x' : '.')
                    << "height " << height << ": " << a << " takes " << b;
            }
        }
}

TEST(ScoreFont, TextWidth) {
    struct Case {
        const char* text;
        int height;
        int expected;
    } cases[] = {
        {"", 17, 0}, {"1", 17, 7}, {"10", 17, 18}, {"00", 9, 13}, {"99999999", 9, 55}, {"1", 11, -1}, {"1.5", 17, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ScoreTextWidth(c.text, c.height), c.expected) << c.text << " at " << c.height;
}

TEST(ScoreFont, DrawsWhiteOnBlackAndClips) {
    // A top-down 32-bit buffer filled with grey; the fourth byte of each pixel is left alone.
    constexpr int kWidth = 12, kHeight = 11;
    std::vector<uint8_t> buffer(kWidth * kHeight * 4, 77);
    const ScorePixels target{buffer.data(), kWidth, kHeight, kWidth * 4, 4};
    auto at = [&](int x, int y) { return buffer[(y * kWidth + x) * 4]; };

    // "10" at 9 rows is 4 + 1 + 6 wide; drawn from x = -2 its first two columns fall outside.
    ASSERT_TRUE(DrawScoreText(target, -2, 1, 9, "10"));
    const ScoreGlyph& one = *FindScoreGlyph(9, '1');
    const ScoreGlyph& zero = *FindScoreGlyph(9, '0');
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << "," << y << ")");
            const int col = x + 2, row = y - 1;
            int expected = 77;  // outside the text box
            if (row >= 0 && row < 9 && col < 11) {
                expected = 0;
                if (col < 4 && one.Ink(col, row)) expected = 255;
                if (col >= 5 && zero.Ink(col - 5, row)) expected = 255;
            }
            EXPECT_EQ(at(x, y), expected);
            EXPECT_EQ(buffer[(y * kWidth + x) * 4 + 1], expected);
            EXPECT_EQ(buffer[(y * kWidth + x) * 4 + 3], 77);
        }

    EXPECT_FALSE(DrawScoreText(target, 0, 0, 14, "1"));
    EXPECT_FALSE(DrawScoreText(target, 0, 0, 9, "1a"));
    EXPECT_FALSE(DrawScoreText(ScorePixels{buffer.data(), kWidth, kHeight, kWidth * 2, 2}, 0, 0, 9, "1"));
    // Far outside: nothing written, nothing read out of bounds.
    EXPECT_TRUE(DrawScoreText(target, -1000, 5000, 17, "88888888"));
}
