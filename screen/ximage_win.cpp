// The image buffer's conversions from and to window bitmaps.
#include <windows.h>

#include <cstring>

#include "framework/gdi.h"
#include "screen/ximage.h"

static_assert(sizeof(CxBitmapInfoHeader) == sizeof(BITMAPINFOHEADER));
static_assert(sizeof(CxRgbQuad) == sizeof(RGBQUAD));

bool CxImage::CreateFromHBITMAP(HBITMAP bitmap, HPALETTE palette) {
    if (!Destroy()) return false;
    if (!bitmap) return false;
    BITMAP bm{};
    if (!::GetObjectA(bitmap, sizeof(bm), &bm)) return false;
    if (!Create(static_cast<uint32_t>(bm.bmWidth), static_cast<uint32_t>(bm.bmHeight), bm.bmBitsPixel, 0)) return false;

    // A picture that failed to be read is left empty, not holding uninitialised pixels.
    WindowDC screen = WindowDC::Screen();
    if (!screen) {
        Destroy();
        return false;
    }
    HPALETTE previousPalette = nullptr;
    if (palette) {
        previousPalette = ::SelectPalette(screen.Get(), palette, FALSE);
        ::RealizePalette(screen.Get());
    }
    const int lines = ::GetDIBits(screen.Get(), bitmap, 0, GetHeight(), GetBits(0), reinterpret_cast<BITMAPINFO*>(dib_),
                                  DIB_RGB_COLORS);
    if (previousPalette) ::SelectPalette(screen.Get(), previousPalette, FALSE);
    if (lines == 0) {
        SetLastError("GetDIBits failed");
        Destroy();
        return false;
    }
    return true;
}

HBITMAP CxImage::MakeBitmap(HDC dc) {
    if (!dib_) return nullptr;
    // GetDIBits may have rewritten the block's header; the platform must read the image's own.
    WriteHeaderToBlock();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib_);
    if (dc) return ::CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, GetBits(0), info, DIB_RGB_COLORS);

    MemoryDC memory(nullptr);
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(memory.Get(), info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && bits) std::memcpy(bits, GetBits(0), head_.biSizeImage);
    return section;
}
