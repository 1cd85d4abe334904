/*
 * Cuts an inclusive rectangle out of an image with clipping: the size is computed in 64 bits, the
 * output is created black in source's depth with its palette, and only the overlap with source is
 * copied, row by row, by memcpy at 8 and 24 bits and through the index accessors otherwise.
 */
#include "screen/crop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

void CropImage(const CxImage& source, const Rect& r, CxImage* out) {
    // In 64 bits right - left + 1 cannot overflow: left INT32_MIN and right INT32_MAX give 2^32,
    // which is rejected.
    const int64_t width = int64_t{r.right} - r.left + 1, height = int64_t{r.bottom} - r.top + 1;
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) {
        out->Destroy();
        return;
    }
    const bool haveSource = source.IsValid();
    if (!out->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), haveSource ? source.GetBpp() : 24, 0)) return;
    if (!haveSource) return;
    if (source.IsIndexed())
        std::memcpy(out->GetPalette(), source.GetPalette(), std::min(out->GetPaletteSize(), source.GetPaletteSize()));
    // The part of r inside source; Create left the rest black.
    const int64_t sourceWidth = source.GetWidth(), sourceHeight = source.GetHeight();
    // Example: r.left = -3, r.right = 10 in an 8-wide source copies columns 0 to 7 to output
    // columns 3 to 10.
    const int64_t left = std::max<int64_t>(r.left, 0), right = std::min<int64_t>(r.right, sourceWidth - 1);
    const int64_t top = std::max<int64_t>(r.top, 0), bottom = std::min<int64_t>(r.bottom, sourceHeight - 1);
    if (left > right || top > bottom) return;
    const uint32_t bpp = source.GetBpp();
    for (int64_t y = top; y <= bottom; ++y) {
        // Rows are stored bottom-up in both images.
        const auto sourceRow = static_cast<uint32_t>(sourceHeight - 1 - y);
        const auto outRow = static_cast<uint32_t>(height - 1 - (y - r.top));
        if (bpp == 24 || bpp == 8) {
            const int64_t bytes = bpp / 8;
            std::memcpy(out->GetBits(outRow) + bytes * (left - r.left), source.GetBits(sourceRow) + bytes * left,
                        static_cast<size_t>(bytes * (right - left + 1)));
        } else {
            // Other depths go pixel by pixel through the index accessors, using the same storage
            // rows as the memcpy path.
            for (int64_t x = left; x <= right; ++x)
                out->SetPixelIndex(static_cast<int32_t>(x - r.left), static_cast<int32_t>(outRow),
                                   source.GetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(sourceRow)));
        }
    }
}
