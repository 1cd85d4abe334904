// The arithmetic of synthetic mouse input: absolute coordinates, the random point of a click and
// the button swap. Portable; the input itself is sent by mouse_win.h.
#pragma once

#include <cstdint>

#include "screen/geometry.h"

// The platform's absolute mouse coordinate of a pixel on a screen axis `extent` pixels long: the
// axis's first pixel is 0 and its last 65535, pixel * (65535.0 / (extent - 1)) truncated toward
// zero. Pixels off the screen give values beyond that range, saturated to the int32 range. An axis
// of fewer than two pixels has no span and gives 0.
int32_t AbsoluteMouseCoordinate(int32_t pixel, int32_t extent);

// A click's point in an inclusive rectangle from two random values (0..RAND_MAX, x's drawn first):
// x = randomX % (right - left) + left, y likewise. The right column and the bottom row are never
// chosen. A rectangle without that span (right <= left, or bottom <= top) cannot be divided by: its
// coordinate is then left (or top), the only column of a one-pixel-wide rectangle.
Point RandomPointInRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int randomX, int randomY);

enum class MouseButton { Left, Right, Middle };

// The button a click presses for a caller's button (0 left, 1 right, 2 middle) when the user has
// (not) swapped the primary button: unless it is 2, a swap makes 0 the right button and any other
// value the left one. Without a swap 0 is left, 2 middle and any other value right. The platform
// swaps injected presses as it swaps the user's, so this keeps a caller's 0 on the primary button.
MouseButton ButtonToPress(int button, bool swapped);

// The button IsMouseButtonDown tests: which 0 is the primary button (the right one when swapped),
// any other value the secondary one.
MouseButton ButtonToTest(int which, bool swapped);
