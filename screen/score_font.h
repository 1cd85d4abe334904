// The game's score digits: a family of pixel fonts, white digits on black, in five heights. The
// score reader's glyph table was learned from exactly these pictures, and the practice board draws
// its scores with them. Portable: no platform headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The heights (pixel rows) the score is drawn in, largest first.
inline constexpr int kScoreFontHeights[] = {17, 13, 12, 10, 9};

// One digit of one height: width x height cells, rows from the top, '#' ink and '.' background.
// Every glyph has ink in its first and last row and in every column, so the reader cuts it whole.
struct ScoreGlyph {
    int width = 0;
    int height = 0;
    const char* const* rows = nullptr;
    bool Ink(int x, int y) const { return rows[y][x] == '#'; }
};

// The glyph of a digit character in a font height; null for any other character or height.
const ScoreGlyph* FindScoreGlyph(int height, char digit);

// Glyphs are drawn one blank column apart.
inline constexpr int kScoreGlyphGap = 1;

// Pixel width of text drawn in a height: its glyphs and one blank column between neighbours. 0 for
// the empty text; -1 for a height without a font or a character that is not a digit.
int ScoreTextWidth(std::string_view text, int height);

// A buffer of 24- or 32-bit pixels, blue, green, red[, unused] each. `top` points at the first byte of
// the picture's top row and `stride` is the byte step to the row below it: negative for bottom-up
// buffers such as a CxImage or a DIB.
struct ScorePixels {
    uint8_t* top = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    int bytesPerPixel = 3;
};

// Draws text with the top-left corner of its box (ScoreTextWidth x height) at (x, y): ink pixels
// white, every other pixel of the box black. The part of the box outside the buffer is clipped.
// Draws nothing and returns false when ScoreTextWidth would give -1 or bytesPerPixel is not 3 or 4.
bool DrawScoreText(const ScorePixels& target, int x, int y, int height, std::string_view text);
