/*
 * Counts or recolours the pixels of a CxImage that lie within a per-channel tolerance of a colour.
 * ColourRange turns the colour and tolerance into inclusive lower and upper bounds per channel
 * once, and each pixel is tested against them. Non-palette images are walked through their row
 * bytes as 3-byte blue, green, red triples; palette images go through GetPixelColor and
 * SetPixelColorRef one pixel at a time.
 */
#include "screen/colour.h"

#include <algorithm>

namespace {

// The accepted byte ranges of blue, green and red, computed once per call.
struct ColourRange {
    int32_t lo[3];
    int32_t hi[3];

    ColourRange(CxColorRef c, int32_t t) {
        const int32_t centre[3] = {CxBlue(c), CxGreen(c), CxRed(c)};
        // Clamped so that the bounds cannot overflow; beyond 255 every byte is inside anyway.
        const int32_t tol = std::clamp(t, -256, 256);
        // Example: red 200 with tolerance 30 gives 170 to 230; tolerance -5 gives a lower bound
        // above the upper, so nothing matches.
        for (int i = 0; i < 3; ++i) {
            lo[i] = centre[i] - tol;
            hi[i] = centre[i] + tol;
        }
    }
    bool Contains(uint8_t b, uint8_t g, uint8_t r) const {
        return b >= lo[0] && b <= hi[0] && g >= lo[1] && g <= hi[1] && r >= lo[2] && r <= hi[2];
    }
};

}  // namespace

uint32_t CountColourInImage(const CxImage& image, CxColorRef colour, int32_t tolerance) {
    if (!image.IsValid()) return 0;
    const ColourRange range(colour, tolerance);
    const int32_t width = static_cast<int32_t>(image.GetWidth());
    const int32_t height = static_cast<int32_t>(image.GetHeight());
    uint32_t count = 0;
    if (!image.IsIndexed()) {
        for (int32_t row = 0; row < height; ++row) {
            const uint8_t* p = image.GetBits(static_cast<uint32_t>(row));
            // The bool adds 0 or 1 to the count.
            for (int32_t x = 0; x < width; ++x, p += 3) count += range.Contains(p[0], p[1], p[2]);
        }
        return count;
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Each palette index is read as its palette colour before the test.
            const CxRgbQuad c = image.GetPixelColor(x, y, true);
            count += range.Contains(c.rgbBlue, c.rgbGreen, c.rgbRed);
        }
    }
    return count;
}

uint32_t MaskColourInImage(CxImage& image, CxColorRef ink, CxColorRef background, int32_t tolerance) {
    if (!image.IsValid()) return 0;
    const ColourRange range(ink, tolerance);
    const int32_t width = static_cast<int32_t>(image.GetWidth());
    const int32_t height = static_cast<int32_t>(image.GetHeight());
    uint32_t count = 0;
    if (!image.IsIndexed()) {
        // Stored in blue, green, red order, the same as the row bytes they overwrite.
        const uint8_t inkBytes[3] = {CxBlue(ink), CxGreen(ink), CxRed(ink)};
        const uint8_t backBytes[3] = {CxBlue(background), CxGreen(background), CxRed(background)};
        // Each pixel is handled on its own, so the bottom-up order does not change the result.
        for (int32_t row = height - 1; row >= 0; --row) {
            uint8_t* p = image.GetBits(static_cast<uint32_t>(row));
            for (int32_t x = 0; x < width; ++x, p += 3) {
                const bool match = range.Contains(p[0], p[1], p[2]);
                const uint8_t* out = match ? inkBytes : backBytes;
                p[0] = out[0];
                p[1] = out[1];
                p[2] = out[2];
                count += match;
            }
        }
        return count;
    }
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x) {
            const CxRgbQuad c = image.GetPixelColor(x, y, true);
            if (range.Contains(c.rgbBlue, c.rgbGreen, c.rgbRed)) {
                // The count records matches of the original colours, whichever palette entry the
                // write ends up choosing.
                image.SetPixelColorRef(x, y, ink);
                ++count;
            } else {
                image.SetPixelColorRef(x, y, background);
            }
        }
    }
    return count;
}
