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

void CTransBmp::DrawMasked(HDC destination, int x, int y, int width, int height, bool stretch) const {
    if (!m_hObject) return;
    const SIZE size = GetSize();
    // Bitmaps first, so that the contexts below give them back before they are deleted.
    BitmapHandle mask(CreateMask(destination));
    BitmapHandle offscreenBitmap(::CreateCompatibleBitmap(destination, width, height));
    MemoryDC offscreen(destination);
    offscreen.SelectBitmap(offscreenBitmap.Get());
    ::BitBlt(offscreen.Get(), 0, 0, width, height, destination, x, y, SRCCOPY);
    MemoryDC pictureDc(destination);
    pictureDc.SelectBitmap(m_hObject);
    MemoryDC maskDc(destination);
    maskDc.SelectBitmap(mask.Get());

    // Under white picture pixels the mask keeps the area (xor, and with white, xor again gives it
    // back); elsewhere it clears it, and the second xor leaves the picture.
    ::SetBkColor(offscreen.Get(), kWhite);
    ::SetTextColor(offscreen.Get(), kBlack);
    const auto blit = [&](HDC source, DWORD rop) {
        if (stretch)
            ::StretchBlt(offscreen.Get(), 0, 0, width, height, source, 0, 0, size.cx, size.cy, rop);
        else
            ::BitBlt(offscreen.Get(), 0, 0, width, height, source, 0, 0, rop);
    };
    if (stretch) ::SetStretchBltMode(offscreen.Get(), HALFTONE);
    blit(pictureDc.Get(), SRCINVERT);
    blit(maskDc.Get(), SRCAND);
    blit(pictureDc.Get(), SRCINVERT);
    ::BitBlt(destination, x, y, width, height, offscreen.Get(), 0, 0, SRCCOPY);
}

void CTransBmp::DrawTransparentHdc(HDC destination, int x, int y) const {
    if (!m_hObject) return;
    const SIZE size = GetSize();
    DrawMasked(destination, x, y, size.cx, size.cy, false);
}

void CTransBmp::DrawTransparent(CDC* destination, int x, int y) const {
    DrawTransparentHdc(destination ? destination->GetSafeHdc() : nullptr, x, y);
}

void CTransBmp::StretchDrawTransparentHdc(HDC destination, int x, int y, int width, int height) const {
    DrawMasked(destination, x, y, width, height, true);
}

void CTransBmp::StretchDrawTransparent(CDC* destination, int x, int y, int width, int height) const {
    StretchDrawTransparentHdc(destination ? destination->GetSafeHdc() : nullptr, x, y, width, height);
}
