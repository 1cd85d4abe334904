// Pictures for the glyph reader's tests: a 24-bit image standing for the window snapshot, a capture
// that crops it as the reader's capture path does, and glyph pictures drawn from text art.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "screen/geometry.h"
#include "screen/score_font.h"
#include "screen/textrecog.h"
#include "screen/ximage.h"

namespace glyphtest {

inline constexpr CxColorRef kWhite = CxRgb(255, 255, 255);
inline constexpr CxColorRef kBlack = CxRgb(0, 0, 0);

inline void MakeImage(CxImage* image, int width, int height, CxColorRef fill) {
    image->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24, 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->GetBits(static_cast<uint32_t>(y));
        for (int x = 0; x < width; ++x) {
            row[3 * x] = CxBlue(fill);
            row[3 * x + 1] = CxGreen(fill);
            row[3 * x + 2] = CxRed(fill);
        }
    }
}

// (x, y) with y from the top.
inline uint8_t* PixelAt(const CxImage& image, int x, int y) {
    return image.GetBits(image.GetHeight() - 1 - static_cast<uint32_t>(y)) + 3 * x;
}
inline void SetPixel(const CxImage& image, int x, int y, CxColorRef c) {
    uint8_t* p = PixelAt(image, x, y);
    p[0] = CxBlue(c);
    p[1] = CxGreen(c);
    p[2] = CxRed(c);
}

inline ScorePixels PixelsOf(const CxImage& image) {
    return ScorePixels{image.GetBits(image.GetHeight() - 1), static_cast<int>(image.GetWidth()),
                       static_cast<int>(image.GetHeight()), -static_cast<std::ptrdiff_t>(image.GetEffWidth()), 3};
}

// Text art: '#' ink, anything else background; rows from the top.
inline void DrawArt(const CxImage& image, int x, int y, std::initializer_list<std::string_view> rows, CxColorRef ink = kWhite,
                    CxColorRef background = kBlack) {
    int r = 0;
    for (std::string_view row : rows) {
        for (size_t c = 0; c < row.size(); ++c) SetPixel(image, x + static_cast<int>(c), y + r, row[c] == '#' ? ink : background);
        ++r;
    }
}
inline void ImageFromArt(CxImage* image, std::initializer_list<std::string_view> rows, CxColorRef ink = kWhite,
                         CxColorRef background = kBlack) {
    MakeImage(image, static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()), background);
    DrawArt(*image, 0, 0, rows, ink, background);
}

// Crops an inclusive rectangle of scene into out; pixels outside the scene come out black.
inline bool Crop(const CxImage& scene, const Rect& r, CxImage* out) {
    const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    if (width <= 0 || height <= 0) return false;
    MakeImage(out, width, height, kBlack);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = r.left + x, sy = r.top + y;
            if (sx < 0 || sy < 0 || sx >= static_cast<int>(scene.GetWidth()) || sy >= static_cast<int>(scene.GetHeight()))
                continue;
            const uint8_t* p = PixelAt(scene, sx, sy);
            uint8_t* q = PixelAt(*out, x, y);
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
    return true;
}

inline GlyphCapture CaptureFrom(const CxImage& scene) {
    return [&scene](const Rect& r, CxImage* out) { return Crop(scene, r, out); };
}

// The glyph image the reader cuts for a score glyph: one blank column on each side, ink rows only.
inline void ScoreGlyphImage(CxImage* image, int height, char digit) {
    const ScoreGlyph* g = FindScoreGlyph(height, digit);
    MakeImage(image, g->width + 2, g->height, kBlack);
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x)
            if (g->Ink(x, y)) SetPixel(*image, x + 1, y, kWhite);
}

inline GlyphSignature SignatureOf(const CxImage& image, CxColorRef background = kBlack) {
    GlyphSignature s;
    BuildGlyphSignature(image, background, &s);
    return s;
}

}  // namespace glyphtest
