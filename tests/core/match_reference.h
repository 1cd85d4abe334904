// The template search written out plainly: positions row by row from the top, each position's
// pixels row by row and left to right, stopping at the first pixel that fails (or when the misses
// pass the limit). The oracle for the ordered matcher, and the baseline of the benchmarks.
#pragma once

#include <cstdlib>

#include "screen/geometry.h"
#include "screen/ximage.h"

inline bool ReferenceMatch(const CxImage& area, const CxImage& templ, int tolerance, bool tolerant, int percent, Point* centre) {
    if (!area.IsValid() || !templ.IsValid()) return false;
    const int W = static_cast<int>(area.GetWidth()), H = static_cast<int>(area.GetHeight());
    const int w = static_cast<int>(templ.GetWidth()), h = static_cast<int>(templ.GetHeight());
    if (w > W || h > H) return false;
    const bool palette = area.IsIndexed() || templ.IsIndexed();
    const int limit = (tolerant && !palette) ? static_cast<int>(static_cast<float>(percent / 100.0 * (w * h))) : 0;
    for (int y = 0; y <= H - h; ++y) {
        for (int x = 0; x <= W - w; ++x) {
            int misses = 0;
            bool failed = false;
            for (int k = 0; k < h && !failed; ++k) {
                for (int j = 0; j < w && !failed; ++j) {
                    bool fits;
                    if (palette) {
                        const CxRgbQuad a = area.GetPixelColor(x + j, H - 1 - (y + k), true);
                        const CxRgbQuad t = templ.GetPixelColor(j, h - 1 - k, true);
                        fits = a.rgbBlue == t.rgbBlue && a.rgbGreen == t.rgbGreen && a.rgbRed == t.rgbRed;
                    } else {
                        const uint8_t* a = area.GetBits(static_cast<uint32_t>(H - 1 - (y + k))) + 3 * (x + j);
                        const uint8_t* t = templ.GetBits(static_cast<uint32_t>(h - 1 - k)) + 3 * j;
                        fits = std::abs(a[0] - t[0]) <= tolerance && std::abs(a[1] - t[1]) <= tolerance &&
                               std::abs(a[2] - t[2]) <= tolerance;
                    }
                    if (!fits && ++misses > limit) failed = true;
                }
            }
            if (!failed && misses <= limit) {
                *centre = {x + w / 2, y + h / 2};
                return true;
            }
        }
    }
    return false;
}
