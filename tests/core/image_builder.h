// Small pictures for the pixel tests, addressed from the top-left as the screen is.
#pragma once

#include <cstdint>

#include "screen/ximage.h"

// A 24-bit image filled with one colour (padding bytes zero).
inline void Make24(CxImage& image, int width, int height, CxColorRef fill) {
    image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24, 0);
    for (uint32_t row = 0; row < image.GetHeight(); ++row) {
        uint8_t* p = image.GetBits(row);
        for (uint32_t i = 0; i < image.GetEffWidth(); ++i) p[i] = 0;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetPixelColorRef(x, y, fill);
}

// Pixel (x, y) with y counted from the top.
inline void Put(CxImage& image, int x, int y, CxColorRef colour) {
    image.SetPixelColorRef(x, static_cast<int>(image.GetHeight()) - 1 - y, colour);
}

inline CxRgbQuad At(const CxImage& image, int x, int y) {
    return image.GetPixelColor(x, static_cast<int>(image.GetHeight()) - 1 - y, true);
}

inline CxColorRef ColourAt(const CxImage& image, int x, int y) {
    const CxRgbQuad q = At(image, x, y);
    return CxRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Copies src into dst with src's top-left at (x, y) of dst (both from the top).
inline void Paste(CxImage& dst, const CxImage& src, int x, int y) {
    for (int j = 0; j < static_cast<int>(src.GetHeight()); ++j)
        for (int i = 0; i < static_cast<int>(src.GetWidth()); ++i) Put(dst, x + i, y + j, ColourAt(src, i, j));
}

// An 8-bit palette image whose entry i is palette[i], pixels set to index 0.
inline void Make8(CxImage& image, int width, int height, const CxColorRef* palette, int colours) {
    image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, 0);
    for (uint32_t row = 0; row < image.GetHeight(); ++row) {
        uint8_t* p = image.GetBits(row);
        for (uint32_t i = 0; i < image.GetEffWidth(); ++i) p[i] = 0;
    }
    for (int i = 0; i < colours; ++i) image.GetPalette()[i] = CxImage::RGBtoRGBQUAD(palette[i]);
}

inline void PutIndex(CxImage& image, int x, int y, uint8_t index) {
    image.SetPixelIndex(x, static_cast<int>(image.GetHeight()) - 1 - y, index);
}
