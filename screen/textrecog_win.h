// The glyph reader's and learning aid's functions on window bitmaps, thin over the portable ones in
// textrecog.h and glyph_learning.h. TextRecog's own bitmap forms (ReadText over the window snapshot,
// RecogniseGlyph, FindGlyphStart, FindBlankColumn, DumpUnknownGlyph) are declared with the class.
// User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "screen/glyph_learning.h"
#include "screen/textrecog.h"

// FindColourPixel of textrecog.h on a window bitmap, with MatchTolerance as the tolerance of 24-bit
// pixels. *found keeps its value when the region starts past the bitmap.
bool FindColourPixel(HBITMAP bitmap, COLORREF colour, POINT* found, int x1, int y1, int x2, int y2, int mode, int dir,
                     bool inclusive);

// ImagePixelCrc of the bitmap's picture.
bool BitmapPixelCrc(HBITMAP bitmap, uint32_t* checksum);

// Writes the bitmap's picture as a BMP file; true when the file was written.
bool SaveBitmapToFile(HBITMAP bitmap, const char* path);

// The dump prefix for this program: its own path cut before its last capital R (found byte-wise
// over the multibyte code page, so a trail byte is never taken for it), then "unknown\new_lett_".
std::string MakeDumpPrefix();
