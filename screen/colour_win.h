// Counting and masking a colour in window bitmaps (the match rule is in colour.h). Rectangles are
// (x1, y1, x2, y2), both corners inclusive, in window coordinates. User-interface thread only.
#pragma once

#include <windows.h>

// Pixels of picture within tolerance of colour; 0 for a picture that cannot be read.
UINT CountColourPixelsInBitmap(HBITMAP picture, COLORREF colour, int tolerance);
// The same for a rectangle of the window, captured with CaptureRect (from WindowSnapshot unless the
// window is the desktop).
UINT CountColourPixels(HWND window, COLORREF colour, int x1, int y1, int x2, int y2, int tolerance);
// *out = a new bitmap (a DIB section of the picture's format: 24-bit for screens above 8 bits per
// pixel) holding ink where source is within tolerance of ink and background elsewhere. Called in
// place (*out == source) it deletes source; any other *out is overwritten, not deleted. True when at
// least one pixel matched.
bool MaskColour(HBITMAP source, COLORREF ink, COLORREF background, HBITMAP* out, int tolerance);
