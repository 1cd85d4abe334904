#include "screen/geometry.h"

#include <cmath>

namespace {

// Signed 32-bit arithmetic with wrap-around, without the undefined behaviour of int overflow.
int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

}  // namespace

bool RectEqual(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool PointEqual(int ax, int ay, int bx, int by) {
    return ax == bx && ay == by;
}

float Distance(int x1, int y1, int x2, int y2) {
    // Differences and squares in double: exact (the same as the 32-bit integer sum) for every
    // difference below 2^26, which covers any screen, and still right, instead of wrapping into a
    // negative root, for the extremes of the int range.
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

float DistancePointToLine(int x1, int y1, int x2, int y2, int px, int py) {
    if (x2 == x1) return static_cast<float>(std::fabs(static_cast<double>(int64_t{px} - x1)));
    const float m = static_cast<float>(static_cast<double>(int64_t{y2} - y1) / static_cast<double>(int64_t{x2} - x1));
    const float c = static_cast<float>(static_cast<double>(y1) - static_cast<double>(m) * x1);
    const float n = static_cast<float>(std::fabs(static_cast<double>(c) + (static_cast<double>(m) * px - py)));
    const float d = static_cast<float>(std::sqrt(static_cast<double>(static_cast<float>(static_cast<double>(m) * m + 1.0))));
    return static_cast<float>(static_cast<double>(n) / d);
}

bool IsLessMargin(float a, float b) {
    const float diff = static_cast<float>(std::fabs(static_cast<double>(a) - static_cast<double>(b)));
    if (diff < 0.01) return false;
    return a < b;
}

Point RectCentre(int left, int top, int right, int bottom) {
    return {Wrap(int64_t{Wrap(int64_t{right} - left + 1) / 2} + left), Wrap(int64_t{Wrap(int64_t{bottom} - top + 1) / 2} + top)};
}

Rect OffsetRectX(Rect r, int d) {
    return {Wrap(int64_t{r.left} + d), r.top, Wrap(int64_t{r.right} + d), r.bottom};
}

Rect OffsetRectY(Rect r, int d) {
    return {r.left, Wrap(int64_t{r.top} + d), r.right, Wrap(int64_t{r.bottom} + d)};
}

Rect NormalizeRectToOrigin(Rect r) {
    const Rect moved = OffsetRectX(r, Wrap(-int64_t{r.left}));
    return OffsetRectY(moved, Wrap(-int64_t{moved.top}));
}
