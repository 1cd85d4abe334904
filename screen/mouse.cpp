/*
 * Computes the numbers behind synthetic mouse input: absolute coordinates scaled and saturated to
 * int32, a click point drawn from caller-supplied random values, and button choices under the
 * user's swap.
 */
#include "screen/mouse.h"

#include <cmath>
#include <limits>

namespace {

int32_t Saturate(double v) {
    // Written as a negated comparison so that NaN also gives the minimum.
    if (!(v > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);  // truncates toward zero
}

// low + random % (high - low) in 64 bits: the span of two int32 values may not fit in one.
int32_t RandomCoordinate(int32_t low, int32_t high, int random) {
    const int64_t span = int64_t{high} - low;
    if (span <= 0) return low;
    int64_t offset = random % span;
    // % keeps the dividend's sign: random -3 over span 10 gives -3, moved here to 7.
    if (offset < 0) offset += span;
    return static_cast<int32_t>(low + offset);
}

}  // namespace

int32_t AbsoluteMouseCoordinate(int32_t pixel, int32_t extent) {
    if (extent < 2) return 0;
    // Example: extent 1920, pixel 960 gives 960 * 34.1506 = 32784.58, truncated to 32784.
    return Saturate(pixel * (65535.0 / (extent - 1)));
}

Point RandomPointInRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int randomX, int randomY) {
    return {RandomCoordinate(left, right, randomX), RandomCoordinate(top, bottom, randomY)};
}

MouseButton ButtonToPress(int button, bool swapped) {
    if (button == 2) return MouseButton::Middle;
    if (swapped) button = button == 0 ? 1 : 0;
    return button == 0 ? MouseButton::Left : MouseButton::Right;
}

MouseButton ButtonToTest(int which, bool swapped) {
    const bool primary = which == 0;
    return primary != swapped ? MouseButton::Left : MouseButton::Right;
}
