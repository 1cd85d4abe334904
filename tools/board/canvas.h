// The practice board's picture buffer and the few drawing operations its art needs; the skin
// generator (tools/make_skin_bitmaps) draws the program's buttons with it too.
// Portable: the window program hands the bytes to the platform as a top-down DIB.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace practice {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Mixes a and b: t = 0 gives a, t = 256 gives b.
Rgb Mix(Rgb a, Rgb b, int t);

// Rows top-down, each padded to a multiple of 4 bytes, bytes blue, green, red: the layout of a
// 24-bit DIB with a negative height, so a window can show it without converting.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    const uint8_t* Bytes() const { return bytes_.data(); }
    uint8_t* Bytes() { return bytes_.data(); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Reads (0,0,0) and writes nothing outside.
    Rgb Get(int x, int y) const;
    void Set(int x, int y, Rgb c);

    // Inclusive corners; clipped.
    void FillRect(int x1, int y1, int x2, int y2, Rgb c);
    // Vertical gradient from top colour to bottom colour over the rectangle's rows.
    void FillGradient(int x1, int y1, int x2, int y2, Rgb top, Rgb bottom);
    // One-pixel outline of the inclusive rectangle.
    void FrameRect(int x1, int y1, int x2, int y2, Rgb c);
    // Every pixel with (x-cx)^2 + (y-cy)^2 <= r2 (r2 given squared so half radii are exact).
    void FillDisc(int cx, int cy, int r2, Rgb c);
    // Pixels with inner2 < d^2 <= outer2.
    void FillRing(int cx, int cy, int inner2, int outer2, Rgb c);
    // Rectangle with rounded corners of the given radius, filled, with a one-pixel rim.
    void FillRoundRect(int x1, int y1, int x2, int y2, int radius, Rgb fill, Rgb rim);
    // A line of the given thickness (a disc stamped along it).
    void Line(int x1, int y1, int x2, int y2, int thickness, Rgb c);
    // Copies src with its top-left corner at (x, y); clipped.
    void Blit(const Canvas& src, int x, int y);
    // Copies src scaled to the inclusive rectangle, nearest pixel.
    void BlitScaled(const Canvas& src, int x1, int y1, int x2, int y2);
    // A new canvas of the inclusive rectangle; pixels outside this canvas read black.
    Canvas Crop(int x1, int y1, int x2, int y2) const;

private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<uint8_t> bytes_;
};

// The 5 x 7 pixel font of the board's captions and page text and of the program's button pictures
// (tools/make_skin_bitmaps): upper case, digits, a few signs; lower case is drawn as upper case.
// The font's seven rows of five cells for c, '#' ink; nullptr for a character it lacks (drawn as a
// space).
const char* const* GlyphRows(char c);

// Bold draws every column twice, one pixel to the right.
struct TextStyle {
    Rgb colour;
    int scale = 1;
    bool bold = false;
};

int TextWidth(std::string_view text, const TextStyle& style);
inline int TextHeight(const TextStyle& style) {
    return 7 * style.scale;
}
// Top-left corner at (x, y).
void DrawText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style);
// Centred on (cx, cy): the text's box starts at cx - width/2, cy - height/2.
void DrawTextCentred(Canvas& canvas, int cx, int cy, std::string_view text, const TextStyle& style);

}  // namespace practice
