// Cutting a rectangle out of an image buffer. Portable.
#pragma once

#include "screen/geometry.h"
#include "screen/ximage.h"

// Copies the inclusive rectangle r of source into *out, in source's format (a palette image keeps
// its palette). What of r lies outside source comes out black, all bits 0, as a crop of the window
// snapshot does; so does all of r when source is empty (then 24-bit). A rectangle without pixels
// leaves *out empty.
void CropImage(const CxImage& source, const Rect& r, CxImage* out);
