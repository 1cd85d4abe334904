// Transparent drawing read back from the destination's pixels. Also registered for a 16-bit screen.
#include "screen/transbmp_win.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/gdi_win.h"
#include "screen/capture_win.h"
#include "tests/win/dib.h"
#include "tests/win/pixels_test_resource.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNearWhite = RGB(254, 255, 255);
constexpr COLORREF kInk = RGB(10, 100, 200);

// A destination whose every pixel differs from its neighbours, so that any change shows.
COLORREF Background(int x, int y) {
    return RGB(x % 251, y % 241, (x * 7 + y * 3) % 256);
}

struct Canvas {
    Dib32 pixels;
    MemoryDC dc{nullptr};
    Canvas(int w, int h) : pixels(w, h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels.Set(x, y, Background(x, y));
        dc.SelectBitmap(pixels.Get());
    }
};

// A picture of width x height painted by colourAt(x, y).
HBITMAP Picture(int width, int height, const std::function<COLORREF(int, int)>& colourAt) {
    Dib32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.Set(x, y, colourAt(x, y));
    return picture.Release();
}

// Checks every pixel of the canvas: inside (x0, y0, w, h) against inside(x - x0, y - y0), outside
// unchanged. Returns the number of wrong pixels (and reports the first few).
int Check(const Canvas& canvas, int x0, int y0, int w, int h, const std::function<COLORREF(int, int, COLORREF)>& inside) {
    int wrong = 0;
    for (int y = 0; y < canvas.pixels.height(); ++y) {
        for (int x = 0; x < canvas.pixels.width(); ++x) {
            const bool in = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
            const COLORREF want = in ? inside(x - x0, y - y0, Background(x, y)) : Background(x, y);
            const COLORREF got = canvas.pixels.At(x, y);
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << std::hex << got << ", wanted " << want;
        }
    }
    return wrong;
}

}  // namespace

TEST(TransBmp, OneToOneWhiteIsTransparent) {
    struct Case {
        const char* what;
        std::function<COLORREF(int, int)> picture;
    } cases[] = {
        {"all white", [](int, int) { return kWhite; }},
        {"no white", [](int x, int y) { return RGB(x * 2, y * 3, 77); }},
        {"white left half, near-white column, ink", [](int x, int) { return x < 50    ? kWhite
                                                                            : x == 50 ? kNearWhite
                                                                                      : kInk; }},
        {"white frame", [](int x, int y) { return x == 0 || y == 0 || x == 99 || y == 79 ? kWhite : kInk; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(160, 120);
        CTransBmp bitmap;
        ASSERT_TRUE(bitmap.Attach(Picture(100, 80, c.picture)));
        EXPECT_EQ(bitmap.GetSize().cx, 100);
        EXPECT_EQ(bitmap.GetSize().cy, 80);
        bitmap.DrawTransparentHdc(canvas.dc.Get(), 20, 30);
        EXPECT_EQ(Check(canvas, 20, 30, 100, 80,
                        [&](int x, int y, COLORREF under) {
                            const COLORREF p = c.picture(x, y);
                            return p == kWhite ? under : p;
                        }),
                  0);
    }
}

TEST(TransBmp, MaskIsOneWhereThePictureIsWhite) {
    CTransBmp bitmap;
    bitmap.Attach(Picture(9, 4, [](int x, int) { return x == 0 ? kWhite : x == 1 ? kNearWhite : kInk; }));
    Canvas canvas(1, 1);
    BitmapHandle mask(bitmap.CreateMask(canvas.dc.Get()));
    EXPECT_EQ(BitmapBits(mask.Get()), 1);
    EXPECT_EQ(GetBitmapSize(mask.Get()).cx, 9);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(BitmapPixel(mask.Get(), 0, y), kWhite);
        EXPECT_EQ(BitmapPixel(mask.Get(), 1, y), RGB(0, 0, 0));
        EXPECT_EQ(BitmapPixel(mask.Get(), 5, y), RGB(0, 0, 0));
    }
}

TEST(TransBmp, StretchedFillsExactlyTheRectangle) {
    // 100 x 80 into 210 x 160 at (40, 20).
    Canvas solid(300, 200);
    CTransBmp opaque;
    opaque.Attach(Picture(100, 80, [](int, int) { return kInk; }));
    opaque.StretchDrawTransparentHdc(solid.dc.Get(), 40, 20, 210, 160);
    EXPECT_EQ(Check(solid, 40, 20, 210, 160, [](int, int, COLORREF) { return kInk; }), 0);

    // Left half white: the destination shows through there (away from the seam that half-tone blends).
    Canvas halves(300, 200);
    CTransBmp half;
    half.Attach(Picture(100, 80, [](int x, int) { return x < 50 ? kWhite : kInk; }));
    half.StretchDrawTransparent(nullptr, 40, 20, 210, 160);  // no context: nothing happens
    CDC dc(halves.dc.Get());
    half.StretchDrawTransparent(&dc, 40, 20, 210, 160);
    EXPECT_EQ(Check(halves, 40, 20, 210, 160,
                    [&](int x, int y, COLORREF under) {
                        if (x < 100) return under;
                        if (x > 110) return kInk;
                        return halves.pixels.At(40 + x, 20 + y);  // the seam: whatever half-tone made
                    }),
              0);
}

TEST(TransBmp, NewPictureGetsItsOwnMask) {
    Canvas canvas(120, 100);
    CTransBmp thumbnail;
    thumbnail.Attach(Picture(30, 20, [](int x, int) { return x < 15 ? kWhite : kInk; }));
    CDC dc(canvas.dc.Get());
    thumbnail.DrawTransparent(&dc, 5, 5);
    // Replaced between two paints (the old bitmap is deleted by Attach).
    thumbnail.Attach(Picture(30, 20, [](int x, int) { return x < 15 ? RGB(0, 200, 0) : kWhite; }));
    thumbnail.DrawTransparent(&dc, 5, 5);
    EXPECT_EQ(Check(canvas, 5, 5, 30, 20, [](int x, int, COLORREF) { return x < 15 ? RGB(0, 200, 0) : kInk; }), 0);
}

TEST(TransBmp, EmptyOrUnusableDrawsNothing) {
    Canvas canvas(50, 40);
    CTransBmp empty;
    EXPECT_EQ(empty.GetSafeHandle(), nullptr);
    empty.DrawTransparentHdc(canvas.dc.Get(), 0, 0);
    empty.StretchDrawTransparentHdc(canvas.dc.Get(), 0, 0, 50, 40);
    CTransBmp picture;
    picture.Attach(Picture(10, 10, [](int, int) { return kInk; }));
    picture.DrawTransparent(nullptr, 0, 0);
    EXPECT_EQ(Check(canvas, 0, 0, 0, 0, [](int, int, COLORREF under) { return under; }), 0);
    // Seen as a CBitmap, it is known as a CTransBmp at run time.
    CBitmap* base = &picture;
    EXPECT_NE(dynamic_cast<CTransBmp*>(base), nullptr);
}

TEST(TransBmp, OnTheScreensOwnFormat) {
    // A resource loaded by the framework (a bitmap of the screen's format, 16 or 32 bits), drawn into
    // a bitmap of that format: its white corner pixel is transparent.
    WindowDC screen = WindowDC::Screen();
    BitmapHandle target(::CreateCompatibleBitmap(screen.Get(), 40, 30));
    MemoryDC dc(screen.Get());
    dc.SelectBitmap(target.Get());
    ::PatBlt(dc.Get(), 0, 0, 40, 30, BLACKNESS);
    ::SetPixel(dc.Get(), 10 + 15, 10 + 0, RGB(0, 255, 255));
    CTransBmp anchor;
    ASSERT_TRUE(anchor.LoadBitmap(IDB_TEST_ANCHOR));
    anchor.DrawTransparentHdc(dc.Get(), 10, 10);
    EXPECT_EQ(::GetPixel(dc.Get(), 10 + 15, 10 + 0), RGB(0, 255, 255));  // white: transparent
    EXPECT_EQ(::GetPixel(dc.Get(), 10 + 1, 10 + 0), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(dc.Get(), 10 + 9, 10 + 0), RGB(0, 255, 0));
    EXPECT_EQ(::GetPixel(dc.Get(), 10 + 14, 10 + 10), RGB(0, 0, 0));  // the black diagonal, drawn
    EXPECT_EQ(::GetPixel(dc.Get(), 10 + 9, 10 + 11), RGB(255, 255, 0));
    EXPECT_EQ(::GetPixel(dc.Get(), 9, 9), RGB(0, 0, 0));
}
