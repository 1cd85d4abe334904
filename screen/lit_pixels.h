// The lit pixels of an image: every pixel that is not pure black, as a colour mask leaves the
// pixels it keeps. Portable. Only 24-bit images are read; a palette image has no lit pixels.
#pragma once

#include <vector>

#include "screen/geometry.h"
#include "screen/ximage.h"

// (minX, minY, maxX + 1, maxY + 1) of the lit pixels, x from the left and y from the top of the
// picture; (-1,-1,-1,-1) when there are none.
Rect BoundingBoxOfLitPixels(const CxImage& image);

// Appends every lit pixel, rows from the top and left to right, to *out, each offset by origin
// (where the picture's top-left pixel lies in the caller's coordinates).
void CollectLitPixels(const CxImage& image, Point origin, std::vector<Point>* out);
