// Pictures with directly addressable pixels for the Win32 pixel tests (32-bit top-down DIB sections),
// and the copies into them of a bitmap, of the screen and of a window, shared by every such test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "framework/gdi_win.h"

class Dib32 {
public:
    Dib32(int width, int height, COLORREF fill = RGB(0, 0, 0)) : width_(width), height_(height) {
        const BITMAPINFO info = TopDownBitmapInfo(width, height, 32);
        void* bits = nullptr;
        bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<uint32_t*>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Set(x, y, fill);
    }
    HBITMAP Get() const { return bitmap_.Get(); }
    HBITMAP Release() { return bitmap_.Release(); }
    int width() const { return width_; }
    int height() const { return height_; }
    void Set(int x, int y, COLORREF c) {
        bits_[y * width_ + x] = (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
    }
    COLORREF At(int x, int y) const {
        ::GdiFlush();
        const uint32_t v = bits_[y * width_ + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

private:
    int width_, height_;
    BitmapHandle bitmap_;
    uint32_t* bits_ = nullptr;
};

// The colour of pixel (x, y) of any bitmap, read through a memory context.
inline COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    MemoryDC dc(nullptr);
    dc.SelectBitmap(bitmap);
    return ::GetPixel(dc.Get(), x, y);
}

// The bits per pixel of a bitmap, and whether it is a DIB section.
inline int BitmapBits(HBITMAP bitmap, bool* isSection = nullptr) {
    DIBSECTION ds{};
    const int got = ::GetObjectA(bitmap, sizeof(ds), &ds);
    if (isSection) *isSection = got == sizeof(DIBSECTION);
    return got ? ds.dsBm.bmBitsPixel : 0;
}

// A bitmap's top-left width x height pixels copied into addressable pixels.
inline std::unique_ptr<Dib32> CopyOf(HBITMAP bitmap, int width, int height) {
    auto dib = std::make_unique<Dib32>(width, height);
    MemoryDC source(nullptr), target(nullptr);
    source.SelectBitmap(bitmap);
    target.SelectBitmap(dib->Get());
    ::BitBlt(target.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    return dib;
}

// What the screen shows in a rectangle of screen coordinates, whatever window is on top: what a user
// would see there.
inline std::unique_ptr<Dib32> ScreenPixels(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    auto dib = std::make_unique<Dib32>(width, height);
    WindowDC screen = WindowDC::Screen();
    MemoryDC target(screen.Get());
    target.SelectBitmap(dib->Get());
    ::BitBlt(target.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
    return dib;
}

// What the screen shows of a window's client area. Wine brings a window's drawing to the screen
// while messages are pumped, so call Settle() (tests/win/test_window.h) after painting.
inline std::unique_ptr<Dib32> ClientPixels(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    return ScreenPixels({origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
}

// What a window has drawn in its client area, read from its own device context: current as soon as
// its painting returns, with no message pumped (which would let its timers run).
inline std::unique_ptr<Dib32> DrawnClientPixels(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    auto dib = std::make_unique<Dib32>(client.right, client.bottom);
    HDC source = ::GetDC(window);
    {
        MemoryDC target(source);
        target.SelectBitmap(dib->Get());
        ::BitBlt(target.Get(), 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    }
    ::ReleaseDC(window, source);
    return dib;
}
