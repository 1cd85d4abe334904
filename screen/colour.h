// Counting and masking the pixels of an image that have (about) one colour. Portable; the
// bitmap-level CountColourPixels and MaskColour in colour_win.h are thin over these.
//
// A pixel matches colour c with tolerance t when its blue, green and red each lie within plus or
// minus t of c's, both ends included. Ranges that run past 0 or 255 take in every value at that end;
// a negative t matches nothing. Palette images are read through their palette, with the same rule.
#pragma once

#include <cstdint>

#include "screen/ximage.h"

// The number of pixels of image that match colour; 0 for an empty image.
uint32_t CountColourInImage(const CxImage& image, CxColorRef colour, int32_t tolerance);

// Rewrites image in two colours: every pixel that matches ink becomes exactly ink, every other one
// exactly background (on palette images: the palette entries nearest to them). Returns the number of
// ink pixels.
uint32_t MaskColourInImage(CxImage& image, CxColorRef ink, CxColorRef background, int32_t tolerance);
