/*
 * Implements the picture buffer and its drawing operations over one byte vector of top-down rows
 * of blue, green, red pixels, each row padded to a multiple of four bytes. Get and Set check
 * bounds pixel by pixel, while FillRect clips its corners once and then writes bytes directly. The
 * gradient, outline, disc, ring, rounded-rectangle and line helpers are built on FillRect or Set,
 * and Blit copies whole rows. A 5 x 7 bitmap font ends the file: GlyphRows finds a character's
 * rows by linear search, and DrawText paints each ink cell as a scale-by-scale square, moving a
 * fixed advance per character.
 */
#include "tools/board/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace practice {

// Fixed-point blend in 1/256ths with truncating division; e.g. u = 0, v = 255, t = 128 gives 255 *
// 128 / 256 = 127. With t in 0..256 the result stays between u and v, so the cast to uint8_t keeps
// it whole.
Rgb Mix(Rgb a, Rgb b, int t) {
    auto mix = [t](int u, int v) { return static_cast<uint8_t>(u + ((v - u) * t) / 256); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Negative sizes become 0. The stride rounds 3 bytes per pixel up to a multiple of 4: width 5
// gives 15 bytes, and (15 + 3) / 4 * 4 = 16.
Canvas::Canvas(int width, int height, Rgb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), stride_((std::max(width, 0) * 3 + 3) / 4 * 4) {
    // Zeroed bytes already read as Rgb{} (black), so the fill pass runs only for another colour.
    bytes_.assign(static_cast<size_t>(stride_) * height_, 0);
    if (fill != Rgb{}) FillRect(0, 0, width_ - 1, height_ - 1, fill);
}

Rgb Canvas::Get(int x, int y) const {
    if (!Inside(x, y)) return {};
    // Bytes are stored blue, green, red, so the channels are read back in reverse order.
    const uint8_t* p = bytes_.data() + static_cast<size_t>(y) * stride_ + 3 * x;
    return {p[2], p[1], p[0]};
}

void Canvas::Set(int x, int y, Rgb c) {
    if (!Inside(x, y)) return;
    uint8_t* p = bytes_.data() + static_cast<size_t>(y) * stride_ + 3 * x;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

// The near corners are clipped to 0 and the far ones to the last pixel, so a rectangle wholly
// outside the canvas, or with x1 > x2, runs no loop at all. Bytes are written directly, without
// Set's per-pixel check.
void Canvas::FillRect(int x1, int y1, int x2, int y2, Rgb c) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width_ - 1);
    y2 = std::min(y2, height_ - 1);
    for (int y = y1; y <= y2; ++y) {
        uint8_t* p = bytes_.data() + static_cast<size_t>(y) * stride_ + 3 * x1;
        for (int x = x1; x <= x2; ++x, p += 3) {
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    }
}

// Each row gets one colour, weighted (y - y1) * 256 / rows, so the first row is exactly top and
// the last exactly bottom; e.g. y1 = 10, y2 = 14 gives rows = 4 and weights 0, 64, 128, 192, 256.
// rows is at least 1, so a one-row rectangle does not divide by zero.
void Canvas::FillGradient(int x1, int y1, int x2, int y2, Rgb top, Rgb bottom) {
    const int rows = std::max(y2 - y1, 1);
    for (int y = y1; y <= y2; ++y) FillRect(x1, y, x2, y, Mix(top, bottom, (y - y1) * 256 / rows));
}

// Four one-pixel FillRects, each clipped on its own; the corner pixels are painted twice with the
// same colour.
void Canvas::FrameRect(int x1, int y1, int x2, int y2, Rgb c) {
    FillRect(x1, y1, x2, y1, c);
    FillRect(x1, y2, x2, y2, c);
    FillRect(x1, y1, x1, y2, c);
    FillRect(x2, y1, x2, y2, c);
}

void Canvas::FillDisc(int cx, int cy, int r2, Rgb c) {
    // Scans a square one pixel wider than the truncated square root, so every pixel within r2 gets
    // tested; e.g. r2 = 20 gives r = 5 and an 11 x 11 scan, and Set drops the off-canvas pixels.
    const int r = static_cast<int>(std::sqrt(static_cast<double>(r2))) + 1;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r2) Set(cx + dx, cy + dy, c);
}

void Canvas::FillRing(int cx, int cy, int inner2, int outer2, Rgb c) {
    // Same bounding square as FillDisc, taken from the outer radius; a pixel exactly at inner2 is
    // left out and one exactly at outer2 is drawn.
    const int r = static_cast<int>(std::sqrt(static_cast<double>(outer2))) + 1;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const int d2 = dx * dx + dy * dy;
            if (d2 > inner2 && d2 <= outer2) Set(cx + dx, cy + dy, c);
        }
}

void Canvas::FillRoundRect(int x1, int y1, int x2, int y2, int radius, Rgb fill, Rgb rim) {
    // Distance of a pixel from the rectangle shrunk by the radius decides inside, rim or outside.
    const int outer2 = radius * radius + radius;  // rounder than r^2 for small radii
    // The same formula one pixel further in, so the band between inner2 and outer2 is the
    // one-pixel rounded rim; e.g. radius 4 gives outer2 = 20 and inner2 = 12.
    const int inner2 = (radius - 1) * (radius - 1) + (radius - 1);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            // dx and dy measure how far the pixel lies outside the rectangle shrunk by radius;
            // both are 0 along the straight stretches, so only the four corner squares can be cut
            // away.
            const int dx = x < x1 + radius ? x1 + radius - x : (x > x2 - radius ? x - (x2 - radius) : 0);
            const int dy = y < y1 + radius ? y1 + radius - y : (y > y2 - radius ? y - (y2 - radius) : 0);
            const int d2 = dx * dx + dy * dy;
            if (d2 > outer2) continue;
            // The straight outer edges count as rim too, not only the curved band.
            const bool edge = x == x1 || x == x2 || y == y1 || y == y2 || d2 > inner2;
            Set(x, y, edge ? rim : fill);
        }
}

// Steps one pixel at a time along the longer axis and interpolates the other with integer
// division; equal endpoints give a single step at (x1, y1). Thickness t stamps discs of r2 = t * t
// / 4, e.g. t = 3 gives r2 = 2.
void Canvas::Line(int x1, int y1, int x2, int y2, int thickness, Rgb c) {
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    const int r2 = thickness * thickness / 4;
    for (int i = 0; i <= steps; ++i) {
        const int x = steps ? x1 + (x2 - x1) * i / steps : x1;
        const int y = steps ? y1 + (y2 - y1) * i / steps : y1;
        if (thickness <= 1)
            Set(x, y, c);
        else
            FillDisc(x, y, r2, c);
    }
}

// Clips the source columns and rows to the part that lands inside this canvas, then copies each
// row with memcpy; both canvases share one byte layout, so no conversion is needed.
void Canvas::Blit(const Canvas& src, int x, int y) {
    const int sx0 = std::max(0, -x), sx1 = std::min(src.width_, width_ - x);
    const int sy0 = std::max(0, -y), sy1 = std::min(src.height_, height_ - y);
    if (sx0 >= sx1) return;
    for (int sy = sy0; sy < sy1; ++sy)
        std::memcpy(bytes_.data() + static_cast<size_t>(y + sy) * stride_ + 3 * (x + sx0),
                    src.bytes_.data() + static_cast<size_t>(sy) * src.stride_ + 3 * sx0, static_cast<size_t>(sx1 - sx0) * 3);
}

// Nearest-pixel sampling: target offset x reads source column x * srcWidth / w, truncated, so
// doubling the size repeats each source pixel twice. An empty target or source draws nothing.
void Canvas::BlitScaled(const Canvas& src, int x1, int y1, int x2, int y2) {
    const int w = x2 - x1 + 1;
    const int h = y2 - y1 + 1;
    if (w <= 0 || h <= 0 || src.width_ == 0 || src.height_ == 0) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Set(x1 + x, y1 + y, src.Get(x * src.width_ / w, y * src.height_ / h));
}

// Reading through Get makes pixels beyond this canvas come out black; a reversed rectangle gives a
// size that the constructor clamps to 0.
Canvas Canvas::Crop(int x1, int y1, int x2, int y2) const {
    Canvas out(x2 - x1 + 1, y2 - y1 + 1);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.Set(x, y, Get(x1 + x, y1 + y));
    return out;
}

namespace {

// Seven rows of five columns per character; '#' is ink.
struct Glyph {
    char ch;
    const char* rows[7];
};

// GlyphRows searches this table in order; 'x' is its only lower-case entry.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'>', {"#....", ".#...", "..#..", "...#.", "..#..", ".#...", "#...."}},
    {'<', {"....#", "...#.", "..#..", ".#...", "..#..", "...#.", "....#"}},
    {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
};

// Width of one character cell: five ink columns plus one blank, or one more column for bold, times
// scale.
int Advance(const TextStyle& style) {
    return (style.bold ? 7 : 6) * style.scale;
}

}  // namespace

const char* const* GlyphRows(char c) {
    // 'x' has a small glyph of its own (the close box's cross); other lower case reads as upper.
    if (c >= 'a' && c <= 'z' && c != 'x') c = static_cast<char>(c - 'a' + 'A');
    // Linear search; a character missing from the table gives nullptr, and DrawText leaves a blank
    // cell for it.
    for (const Glyph& g : kGlyphs)
        if (g.ch == c) return g.rows;
    return nullptr;
}

int TextWidth(std::string_view text, const TextStyle& style) {
    if (text.empty()) return 0;
    // The trailing blank column of the last character is not counted: three characters at scale 2
    // give 3 * 12 - 2 = 34.
    return static_cast<int>(text.size()) * Advance(style) - style.scale;
}

// x advances even past characters without a glyph, so they act as spaces; (x, y) is the top-left
// corner of the first cell.
void DrawText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style) {
    const int s = style.scale;
    for (char c : text) {
        if (const char* const* rows = GlyphRows(c)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col) {
                    if (rows[row][col] != '#') continue;
                    // Each ink cell becomes an s-by-s square; bold paints a second square one
                    // scaled column to the right.
                    canvas.FillRect(x + col * s, y + row * s, x + col * s + s - 1, y + row * s + s - 1, style.colour);
                    if (style.bold)
                        canvas.FillRect(x + (col + 1) * s, y + row * s, x + (col + 1) * s + s - 1, y + row * s + s - 1,
                                        style.colour);
                }
        }
        x += Advance(style);
    }
}

void DrawTextCentred(Canvas& canvas, int cx, int cy, std::string_view text, const TextStyle& style) {
    // Halves are taken with integer division, so an even width has one pixel more left of cx than
    // right of it; e.g. width 34 spans cx - 17 to cx + 16.
    DrawText(canvas, cx - TextWidth(text, style) / 2, cy - TextHeight(style) / 2, text, style);
}

}  // namespace practice
