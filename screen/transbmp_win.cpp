#include "screen/transbmp_win.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

}  // namespace

SIZE CTransBmp::GetSize() const {
    BITMAP bm{};
    ::GetObjectA(m_hObject, sizeof(bm), &bm);
    return {bm.bmWidth, bm.bmHeight};
}

HBITMAP CTransBmp::CreateMask(HDC reference) const {
    const SIZE size = GetSize();
    HBITMAP mask = ::CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    MemoryDC maskDc(reference);
    MemoryDC pictureDc(reference);
    maskDc.SelectBitmap(mask);
    pictureDc.SelectBitmap(m_hObject);
    // Colour to monochrome: pixels equal to the source context's background colour (white, the
    // default) become 1, all others 0.
    ::BitBlt(maskDc.Get(), 0, 0, size.cx, size.cy, pictureDc.Get(), 0, 0, SRCCOPY);
    return mask;
}

void CTransBmp::DrawTransparentHdc(HDC destination, int x, int y) const {
    if (!m_hObject) return;
    const SIZE size = GetSize();
    // Bitmaps first, so that the contexts below give them back before they are deleted.
    BitmapHandle mask(CreateMask(destination));
    BitmapHandle offscreenBitmap(::CreateCompatibleBitmap(destination, size.cx, size.cy));
    MemoryDC offscreen(destination);
    offscreen.SelectBitmap(offscreenBitmap.Get());
    ::BitBlt(offscreen.Get(), 0, 0, size.cx, size.cy, destination, x, y, SRCCOPY);
    MemoryDC pictureDc(destination);
    pictureDc.SelectBitmap(m_hObject);
    MemoryDC maskDc(destination);
    maskDc.SelectBitmap(mask.Get());

    // Under white picture pixels the mask keeps the area (xor, and with white, xor again gives it
    // back); elsewhere it clears it, and the second xor leaves the picture.
    ::SetBkColor(offscreen.Get(), kWhite);
    ::SetTextColor(offscreen.Get(), kBlack);
    ::BitBlt(offscreen.Get(), 0, 0, size.cx, size.cy, pictureDc.Get(), 0, 0, SRCINVERT);
    ::BitBlt(offscreen.Get(), 0, 0, size.cx, size.cy, maskDc.Get(), 0, 0, SRCAND);
    ::BitBlt(offscreen.Get(), 0, 0, size.cx, size.cy, pictureDc.Get(), 0, 0, SRCINVERT);
    ::BitBlt(destination, x, y, size.cx, size.cy, offscreen.Get(), 0, 0, SRCCOPY);
}

void CTransBmp::DrawTransparent(CDC* destination, int x, int y) const {
    DrawTransparentHdc(destination ? destination->GetSafeHdc() : nullptr, x, y);
}

void CTransBmp::StretchDrawTransparentHdc(HDC destination, int x, int y, int width, int height) const {
    if (!m_hObject) return;
    const SIZE size = GetSize();
    BitmapHandle mask(CreateMask(destination));
    BitmapHandle offscreenBitmap(::CreateCompatibleBitmap(destination, width, height));
    MemoryDC offscreen(destination);
    offscreen.SelectBitmap(offscreenBitmap.Get());
    ::BitBlt(offscreen.Get(), 0, 0, width, height, destination, x, y, SRCCOPY);
    MemoryDC pictureDc(destination);
    pictureDc.SelectBitmap(m_hObject);
    MemoryDC maskDc(destination);
    maskDc.SelectBitmap(mask.Get());

    ::SetBkColor(offscreen.Get(), kWhite);
    ::SetTextColor(offscreen.Get(), kBlack);
    ::SetStretchBltMode(offscreen.Get(), HALFTONE);
    ::StretchBlt(offscreen.Get(), 0, 0, width, height, pictureDc.Get(), 0, 0, size.cx, size.cy, SRCINVERT);
    ::StretchBlt(offscreen.Get(), 0, 0, width, height, maskDc.Get(), 0, 0, size.cx, size.cy, SRCAND);
    ::StretchBlt(offscreen.Get(), 0, 0, width, height, pictureDc.Get(), 0, 0, size.cx, size.cy, SRCINVERT);
    ::BitBlt(destination, x, y, width, height, offscreen.Get(), 0, 0, SRCCOPY);
}

void CTransBmp::StretchDrawTransparent(CDC* destination, int x, int y, int width, int height) const {
    StretchDrawTransparentHdc(destination ? destination->GetSafeHdc() : nullptr, x, y, width, height);
}
