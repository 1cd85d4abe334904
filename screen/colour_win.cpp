/*
 * Bridges window bitmaps to the portable colour routines: each call converts an HBITMAP to a
 * CxImage, counts or masks there and, for masking, turns the result back into a bitmap with
 * MakeBitmap.
 */
#include "screen/colour_win.h"

#include "framework/gdi_win.h"
#include "screen/capture_win.h"
#include "screen/colour.h"
#include "screen/ximage_win.h"

UINT CountColourPixelsInBitmap(HBITMAP picture, COLORREF colour, int tolerance) {
    CxImage image;
    CreateFromHBITMAP(image, picture);
    return CountColourInImage(image, colour, tolerance);
}

UINT CountColourPixels(HWND window, COLORREF colour, int x1, int y1, int x2, int y2, int tolerance) {
    HBITMAP captured = nullptr;
    CaptureRect(window, x1, y1, x2, y2, &captured, false);
    // The capture is held only while it is counted.
    BitmapHandle capture(captured);
    return CountColourPixelsInBitmap(capture.Get(), colour, tolerance);
}

bool MaskColour(HBITMAP source, COLORREF ink, COLORREF background, HBITMAP* out, int tolerance) {
    CxImage image;
    CreateFromHBITMAP(image, source);
    const uint32_t count = MaskColourInImage(image, ink, background, tolerance);
    // Source is deleted only in the in-place case, after its pixels were copied into image.
    if (out && *out == source && source) ::DeleteObject(source);
    HBITMAP masked = MakeBitmap(image, nullptr);
    // Without out, the new bitmap is deleted straight away.
    if (out)
        *out = masked;
    else if (masked)
        ::DeleteObject(masked);
    return count > 0;
}
