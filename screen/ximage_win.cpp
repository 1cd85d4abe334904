// The image buffer's conversions from and to window bitmaps.
#include "screen/ximage_win.h"

#include <cstring>

#include "framework/gdi_win.h"

static_assert(sizeof(CxBitmapInfoHeader) == sizeof(BITMAPINFOHEADER));
static_assert(sizeof(CxRgbQuad) == sizeof(RGBQUAD));

bool CreateFromHBITMAP(CxImage& image, HBITMAP bitmap, HPALETTE palette) {
    if (!image.Destroy()) return false;
    if (!bitmap) return false;
    BITMAP bm{};
    if (!::GetObjectA(bitmap, sizeof(bm), &bm)) return false;
    if (!image.Create(static_cast<uint32_t>(bm.bmWidth), static_cast<uint32_t>(bm.bmHeight), bm.bmBitsPixel, 0)) return false;

    // A picture that failed to be read is left empty, not holding uninitialised pixels.
    WindowDC screen = WindowDC::Screen();
    if (!screen) {
        image.Destroy();
        return false;
    }
    HPALETTE previousPalette = nullptr;
    if (palette) {
        previousPalette = ::SelectPalette(screen.Get(), palette, FALSE);
        ::RealizePalette(screen.Get());
    }
    const int lines = ::GetDIBits(screen.Get(), bitmap, 0, image.GetHeight(), image.GetBits(0),
                                  reinterpret_cast<BITMAPINFO*>(image.GetDIB()), DIB_RGB_COLORS);
    if (previousPalette) ::SelectPalette(screen.Get(), previousPalette, FALSE);
    if (lines == 0) {
        image.SetLastError("GetDIBits failed");
        image.Destroy();
        return false;
    }
    return true;
}

HBITMAP MakeBitmap(CxImage& image, HDC dc) {
    if (!image.GetDIB()) return nullptr;
    // GetDIBits may have rewritten the block's header; the platform must read the image's own.
    image.WriteHeaderToBlock();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(image.GetDIB());
    if (dc) return ::CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, image.GetBits(0), info, DIB_RGB_COLORS);

    MemoryDC memory(nullptr);
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(memory.Get(), info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && bits) std::memcpy(bits, image.GetBits(0), image.GetHeader().biSizeImage);
    return section;
}
