// Template matching on image buffers: the first position, row by row from the top and left to right
// within a row, at which a template fits an area. Portable; the bitmap-level functions
// (MatchTemplate, FindResourceTemplate, ...) in capture_win.h are thin over these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/geometry.h"
#include "screen/ximage.h"

// The per-channel tolerance of the bitmap-level template matches. The game reader writes it just
// before a search (25, 35 or 65) and 0 after it. User-interface thread only.
extern int32_t MatchTolerance;

// MatchTolerance for one scope: set when the scope starts (and by Set within it), 0 again when it
// ends, on every path out. Scopes do not nest: the end of any of them leaves 0.
class MatchToleranceScope {
public:
    explicit MatchToleranceScope(int32_t tolerance) { MatchTolerance = tolerance; }
    ~MatchToleranceScope() { MatchTolerance = 0; }
    MatchToleranceScope(const MatchToleranceScope&) = delete;
    MatchToleranceScope& operator=(const MatchToleranceScope&) = delete;
    void Set(int32_t tolerance) { MatchTolerance = tolerance; }
};

// Finds templ in area. A 24-bit pixel fits when its blue, green and red each differ from the
// template's by at most tolerance. When either image is a palette image, pixels fit only when red,
// green and blue are equal (tolerance is not applied). On a match, *centre = (x + w/2, y + h/2) of
// the first fitting top-left corner (x, y), from area's top-left; otherwise *centre is untouched.
// Empty images, and templates larger than the area in either direction, match nothing.
bool MatchImage(const CxImage& area, const CxImage& templ, int32_t tolerance, Point* centre);

// As MatchImage, but a position fits while no more than trunc(percent% of w*h) of its pixels miss.
// Palette images: exact pixels and no miss allowed, as MatchImage.
bool MatchImageTolerant(const CxImage& area, const CxImage& templ, int32_t tolerance, int32_t percent, Point* centre);

// The misses a tolerant match allows for a template of `pixels` pixels at `percent`, computed in the
// single precision the thresholds were tuned with.
int32_t ToleratedMisses(int32_t percent, int64_t pixels);

// The order in which a position's template pixels are compared: indices y * width + x (y from the
// top) of every pixel once, most distinctive first, so that a position that does not match fails
// at its first comparisons. Which positions match does not depend on it. Colours are blue, green,
// red per pixel, rows from the top.
std::vector<int32_t> ComparisonOrder(const uint8_t* topRow, std::ptrdiff_t stride, int32_t width, int32_t height);
