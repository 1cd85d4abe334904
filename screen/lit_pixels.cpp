/*
 * Finds the pixels of a 24-bit image that have any nonzero byte, walking rows top-down through one
 * shared visitor, and turns them into a bounding box or a list of offset points.
 */
#include "screen/lit_pixels.h"

#include <algorithm>
#include <cstdint>

namespace {

// Rows of a 24-bit image from the top: the image stores them bottom-up.
template <class Visit>
void ForEachLitPixel(const CxImage& image, Visit visit) {
    if (!image.IsValid() || image.IsIndexed() || image.GetBpp() != 24) return;
    const uint32_t width = image.GetWidth(), height = image.GetHeight();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* p = image.GetBits(height - 1 - y);
        // Three bytes per pixel and only width pixels per row, so a row's padding is never read.
        for (uint32_t x = 0; x < width; ++x, p += 3)
            if (p[0] | p[1] | p[2]) visit(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
}

}  // namespace

Rect BoundingBoxOfLitPixels(const CxImage& image) {
    // maxX stays -1 only when nothing was visited; lit pixels at x 2 to 4 give left 2, right 5.
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    ForEachLitPixel(image, [&](int32_t x, int32_t y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    });
    if (maxX < 0) return {-1, -1, -1, -1};
    return {minX, minY, maxX + 1, maxY + 1};
}

void CollectLitPixels(const CxImage& image, Point origin, std::vector<Point>* out) {
    if (!out) return;
    ForEachLitPixel(image, [&](int32_t x, int32_t y) { out->push_back({x + origin.x, y + origin.y}); });
}
