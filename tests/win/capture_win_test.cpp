// The screen-reading chain on real GDI: a window paints known colours, a snapshot of it is taken, crops
// are cut, a bitmap resource is searched and colours are counted. Also registered for a 16-bit screen.
#include "screen/capture_win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/gdi_win.h"
#include "screen/colour_win.h"
#include "screen/ximage_win.h"
#include "tests/win/dib.h"
#include "tests/win/pixels_test_resource.h"
#include "tests/win/test_window.h"

namespace {

// Colours that a 16-bit screen shows unchanged.
constexpr COLORREF kBack = RGB(0, 0, 255);
constexpr COLORREF kMark = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

void Fill(HDC dc, int x, int y, int w, int h, COLORREF c) {
    GdiObject<HBRUSH> brush(::CreateSolidBrush(c));
    const RECT r{x, y, x + w, y + h};
    ::FillRect(dc, &r, brush.Get());
}

void DrawResource(HDC dc, WORD id, int x, int y) {
    BitmapHandle bitmap(LoadBitmapResource(id));
    MemoryDC source(dc);
    source.SelectBitmap(bitmap.Get());
    const SIZE size = GetBitmapSize(bitmap.Get());
    ::BitBlt(dc, x, y, size.cx, size.cy, source.Get(), 0, 0, SRCCOPY);
}

// The scene, in window coordinates: the window's own corner pixel marked, a 20 x 10 red block at
// (50, 60), the anchor bitmap at (200, 150), and above it at (30, 120) a copy with one pixel spoilt.
void PaintScene(HDC dc, const RECT& client) {
    Fill(dc, 0, 0, client.right, client.bottom, kBack);
    ::SetPixel(dc, 0, 0, kMark);
    Fill(dc, 50, 60, 20, 10, kRed);
    DrawResource(dc, IDB_TEST_ANCHOR, 200, 150);
    DrawResource(dc, IDB_TEST_ANCHOR, 30, 120);
    ::SetPixel(dc, 30 + 5, 120 + 3, kGreen);  // was red
}

COLORREF ImagePixel(HBITMAP bitmap, int x, int y) {
    CxImage image;
    CreateFromHBITMAP(image, bitmap);
    const CxRgbQuad q = image.GetPixelColor(x, static_cast<int>(image.GetHeight()) - 1 - y);
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

COLORREF ScreenPixel(int x, int y) {
    WindowDC screen = WindowDC::Screen();
    return ::GetPixel(screen.Get(), x, y);
}

struct Snapshot {
    Snapshot() = default;
    ~Snapshot() {
        if (WindowSnapshot) ::DeleteObject(WindowSnapshot);
        WindowSnapshot = nullptr;
    }
};

}  // namespace

TEST(CaptureChain, TheScreenHasTheRequestedDepth) {
    const char* depth = std::getenv("TARVO_WINE_DEPTH");
    WindowDC screen = WindowDC::Screen();
    const int bits = ::GetDeviceCaps(screen.Get(), BITSPIXEL);
    if (depth && std::string(depth) == "16")
        EXPECT_EQ(bits, 16);
    else
        EXPECT_EQ(bits, 32);  // a 24-bit X screen shows as 32 bits per pixel
}

TEST(CaptureChain, SnapshotCropsFindAndCount) {
    TestWindow window({100, 100, 500, 400}, WS_POPUP | WS_VISIBLE, "TarvoTestWindow", "scene", PaintScene);
    ASSERT_NE(window.hwnd(), nullptr);
    Snapshot owner;
    WindowSnapshot = ::CreateBitmap(1, 1, 1, 1, nullptr);  // the old snapshot is replaced and deleted
    HBITMAP old = WindowSnapshot;
    SnapshotWindow(window.hwnd(), &WindowSnapshot);
    ASSERT_NE(WindowSnapshot, nullptr);
    EXPECT_NE(WindowSnapshot, old);
    BITMAP gone{};
    EXPECT_EQ(::GetObjectA(old, sizeof(gone), &gone), 0);

    // One pixel wider and taller than the window; its (0, 0) is the screen's (100, 100).
    const SIZE size = GetBitmapSize(WindowSnapshot);
    EXPECT_EQ(size.cx, 401);
    EXPECT_EQ(size.cy, 301);
    {
        WindowDC screen = WindowDC::Screen();
        EXPECT_EQ(BitmapBits(WindowSnapshot), ::GetDeviceCaps(screen.Get(), BITSPIXEL));  // the screen's format
    }
    EXPECT_EQ(ImagePixel(WindowSnapshot, 0, 0), kMark);
    EXPECT_EQ(ScreenPixel(100, 100), kMark);
    EXPECT_EQ(ImagePixel(WindowSnapshot, 1, 0), kBack);
    EXPECT_EQ(ImagePixel(WindowSnapshot, 400, 300), ScreenPixel(500, 400));  // just outside the window

    // Crops of the snapshot, in window coordinates, corners inclusive.
    struct Crop {
        RECT r;
        LONG width, height;
        COLORREF topLeft, bottomRight;
    } crops[] = {
        {{50, 60, 69, 69}, 20, 10, kRed, kRed},
        {{49, 59, 70, 70}, 22, 12, kBack, kBack},
        {{10, 10, 10, 10}, 1, 1, kBack, kBack},
        {{0, 0, 3, 2}, 4, 3, kMark, kBack},
    };
    for (const Crop& c : crops) {
        SCOPED_TRACE(testing::Message() << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom);
        HBITMAP crop = nullptr;
        EXPECT_TRUE(CaptureRect(window.hwnd(), c.r.left, c.r.top, c.r.right, c.r.bottom, &crop, false));
        BitmapHandle owned(crop);
        const SIZE s = GetBitmapSize(crop);
        EXPECT_EQ(s.cx, c.width);
        EXPECT_EQ(s.cy, c.height);
        EXPECT_EQ(ImagePixel(crop, 0, 0), c.topLeft);
        EXPECT_EQ(ImagePixel(crop, c.width - 1, c.height - 1), c.bottomRight);
    }
    EXPECT_EQ(CountColourPixels(window.hwnd(), kRed, 50, 60, 69, 69, 0), 200u);
    EXPECT_EQ(CountColourPixels(window.hwnd(), kRed, 40, 50, 79, 79, 0), 200u);
    EXPECT_EQ(CountColourPixels(window.hwnd(), kBack, 40, 50, 79, 79, 0), 40u * 30u - 200u);
    EXPECT_EQ(CountColourPixels(window.hwnd(), RGB(20, 20, 235), 40, 50, 79, 79, 19), 0u);
    EXPECT_EQ(CountColourPixels(window.hwnd(), RGB(20, 20, 235), 40, 50, 79, 79, 20), 40u * 30u - 200u);

    // The anchor resource: the exact search passes over the spoilt copy, the tolerant one takes it.
    {
        POINT centre{-1, -1};
        const MatchToleranceScope tolerance(25);
        EXPECT_TRUE(FindResourceTemplate(window.hwnd(), IDB_TEST_ANCHOR, &centre, 0, 0, 400, 300, false, false));
        EXPECT_EQ(centre.x, 208);
        EXPECT_EQ(centre.y, 156);
        centre = {-1, -1};
        EXPECT_TRUE(FindResourceTemplate(window.hwnd(), IDB_TEST_ANCHOR, &centre, 190, 140, 230, 170, false, false));
        EXPECT_EQ(centre.x, 208);
        EXPECT_EQ(centre.y, 156);
        centre = {-1, -1};
        EXPECT_TRUE(FindResourceTemplateTolerant(window.hwnd(), IDB_TEST_ANCHOR, &centre, 0, 0, 400, 300, false, false, 15));
        EXPECT_EQ(centre.x, 38);
        EXPECT_EQ(centre.y, 126);
        centre = {-1, -1};
        EXPECT_FALSE(FindResourceTemplate(window.hwnd(), IDB_TEST_ANCHOR, &centre, 201, 0, 400, 300, false, false));
        EXPECT_FALSE(FindResourceTemplate(window.hwnd(), 999, &centre, 0, 0, 400, 300, false, false));
        EXPECT_FALSE(FindResourceTemplateTolerant(window.hwnd(), 999, &centre, 0, 0, 400, 300, false, false, 15));
        EXPECT_EQ(centre.x, -1);
        // The outlines only draw on the live window.
        EXPECT_TRUE(FindResourceTemplate(window.hwnd(), IDB_TEST_ANCHOR, &centre, 0, 0, 400, 300, true, true));
        EXPECT_EQ(centre.x, 208);
    }

    // Later paints do not reach the snapshot; the desktop window reads the live screen.
    {
        WindowDC dc(window.hwnd());
        Fill(dc.Get(), 0, 0, 400, 300, RGB(0, 0, 0));
    }
    // Let the window's drawing reach the screen.
    ::GdiFlush();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    PumpMessages();
    EXPECT_EQ(CountColourPixels(window.hwnd(), kRed, 50, 60, 69, 69, 0), 200u);
    EXPECT_EQ(CountColourPixels(::GetDesktopWindow(), RGB(0, 0, 0), 150, 160, 169, 169, 0), 200u);
    HBITMAP live = nullptr;
    EXPECT_TRUE(CaptureFromWindowDC(window.hwnd(), 50, 60, 69, 69, &live, false));
    BitmapHandle ownedLive(live);
    EXPECT_EQ(CountColourPixelsInBitmap(live, RGB(0, 0, 0), 0), 200u);
}

TEST(CaptureChain, SnapshotOfAWindowAtTheScreensEdgeKeepsWhatIsOnScreen) {
    // The snapshot reaches one column and one row past the window, here past the screen's right
    // and bottom edges: what lies on the screen is copied, the rest is black.
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    TestWindow window({screenW - 300, screenH - 200, screenW, screenH}, WS_POPUP | WS_VISIBLE, "TarvoTestWindow", "edge",
                      PaintScene);
    ASSERT_NE(window.hwnd(), nullptr);
    Snapshot owner;
    SnapshotWindow(window.hwnd(), &WindowSnapshot);
    ASSERT_NE(WindowSnapshot, nullptr);
    const SIZE size = GetBitmapSize(WindowSnapshot);
    ASSERT_EQ(size.cx, 301);
    ASSERT_EQ(size.cy, 201);
    EXPECT_EQ(ImagePixel(WindowSnapshot, 0, 0), kMark);
    EXPECT_EQ(ImagePixel(WindowSnapshot, 299, 199), kBack);
    EXPECT_EQ(ImagePixel(WindowSnapshot, 300, 100), RGB(0, 0, 0));
    EXPECT_EQ(ImagePixel(WindowSnapshot, 100, 200), RGB(0, 0, 0));

    // Wholly off the screen: nothing to copy, a black picture of the asked size.
    HBITMAP off = nullptr;
    EXPECT_FALSE(CaptureRect(::GetDesktopWindow(), screenW + 10, 0, screenW + 19, 9, &off, false));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(GetBitmapSize(off).cx, 10);
    EXPECT_EQ(ImagePixel(off, 5, 5), RGB(0, 0, 0));
    ::DeleteObject(off);
}

TEST(CaptureChain, MatchTemplateReadsMatchTolerance) {
    // 24-bit pictures (DIB sections), so that the differences stay what they are on any screen.
    Dib32 area(30, 20, RGB(100, 100, 100)), templ(3, 2, RGB(100, 100, 100));
    templ.Set(1, 1, RGB(200, 50, 10));
    area.Set(11, 6, RGB(225, 25, 35));  // each channel 25 off: position (10, 5)
    area.Set(21, 3, RGB(200, 76, 10));  // green 26 off: position (20, 2), earlier, never
    POINT centre{-1, -1};
    MatchToleranceScope tolerance(24);
    EXPECT_FALSE(MatchTemplate(area.Get(), templ.Get(), &centre));
    tolerance.Set(25);
    EXPECT_TRUE(MatchTemplate(area.Get(), templ.Get(), &centre));
    EXPECT_EQ(centre.x, 11);
    EXPECT_EQ(centre.y, 6);
    // The tolerant search reads it too; at 0 % it is the exact search.
    centre = {-1, -1};
    EXPECT_TRUE(MatchTemplateTolerant(area.Get(), templ.Get(), &centre, 0));
    EXPECT_EQ(centre.x, 11);
    EXPECT_EQ(centre.y, 6);
    tolerance.Set(24);
    EXPECT_FALSE(MatchTemplateTolerant(area.Get(), templ.Get(), &centre, 0));
    // A template larger than the area, and a missing one.
    centre = {-1, -1};
    EXPECT_FALSE(MatchTemplate(templ.Get(), area.Get(), &centre));
    EXPECT_FALSE(MatchTemplate(area.Get(), nullptr, &centre));
    EXPECT_EQ(centre.x, -1);
}

TEST(CaptureChain, CropOutsideTheSourceIsBlack) {
    Dib32 source(10, 10, RGB(255, 255, 255));
    HBITMAP crop = nullptr;
    EXPECT_TRUE(CropBitmap(source.Get(), 5, 5, 14, 14, &crop));
    BitmapHandle owned(crop);
    EXPECT_EQ(ImagePixel(crop, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(ImagePixel(crop, 4, 4), RGB(255, 255, 255));
    EXPECT_EQ(ImagePixel(crop, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(ImagePixel(crop, 9, 0), RGB(0, 0, 0));
    // Before any snapshot there is no source: a black crop of the requested size.
    HBITMAP none = nullptr;
    EXPECT_TRUE(CropBitmap(nullptr, 0, 0, 3, 2, &none));
    BitmapHandle ownedNone(none);
    const SIZE s = GetBitmapSize(none);
    EXPECT_EQ(s.cx, 4);
    EXPECT_EQ(s.cy, 3);
    EXPECT_GT(BitmapBits(none), 1);
    EXPECT_EQ(ImagePixel(none, 3, 2), RGB(0, 0, 0));
}

TEST(CaptureChain, OutlinePensAndDrawRectOutline) {
    ASSERT_NE(OutlinePenGreen(), nullptr);
    ASSERT_NE(OutlinePenRed(), nullptr);
    // Made once: every use draws with the same pen, and none is made per call.
    EXPECT_EQ(OutlinePenGreen(), OutlinePenGreen());
    EXPECT_EQ(OutlinePenRed(), OutlinePenRed());
    LOGPEN pen{};
    ASSERT_EQ(::GetObjectA(OutlinePenRed(), sizeof(pen), &pen), static_cast<int>(sizeof(pen)));
    EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(pen.lopnWidth.x, 1);

    Dib32 canvas(12, 10, RGB(0, 0, 0));
    MemoryDC dc(nullptr);
    dc.SelectBitmap(canvas.Get());
    HGDIOBJ before = ::GetCurrentObject(dc.Get(), OBJ_PEN);
    DrawRectOutline(dc.Get(), 2, 3, 8, 7, OutlinePenGreen());
    EXPECT_EQ(::GetCurrentObject(dc.Get(), OBJ_PEN), before);
    // All four corners are drawn (the closing point repeats the first), the inside is not.
    for (POINT p : {POINT{2, 3}, POINT{8, 3}, POINT{8, 7}, POINT{2, 7}, POINT{5, 3}, POINT{2, 5}})
        EXPECT_EQ(canvas.At(p.x, p.y), RGB(0, 255, 0)) << p.x << "," << p.y;
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(9, 7), RGB(0, 0, 0));
}
