// The image buffer's conversions from and to window bitmaps. Free functions, so that the image
// buffer's own header reads the same on every platform.
#pragma once

#include <windows.h>

#include "screen/ximage.h"

// Fills image from a window bitmap: 24-bit for bitmaps of more than 8 bits per pixel, else a
// palette image. A bitmap that cannot be read leaves the image empty.
bool CreateFromHBITMAP(CxImage& image, HBITMAP bitmap, HPALETTE palette = nullptr);
// A device-dependent bitmap of dc, or with no dc a DIB section of the image's own format. Null
// when the image is empty. The caller deletes it.
HBITMAP MakeBitmap(CxImage& image, HDC dc = nullptr);
