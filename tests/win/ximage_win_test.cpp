// The image buffer against real bitmaps: conversions both ways, the palette path through an 8-bit DIB
// section, and MaskColour. Also registered for a 16-bit screen.
#include "screen/ximage_win.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/gdi_win.h"
#include "screen/capture_win.h"
#include "screen/colour_win.h"
#include "tests/win/dib.h"

namespace {

// An 8-bit DIB section with the given colour table, all pixels index 0, rows top-down in *bits.
HBITMAP MakeDib8(int width, int height, const RGBQUAD* colours, int count, uint8_t** bits) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = static_cast<DWORD>(count);
    std::memcpy(info.colours, colours, sizeof(RGBQUAD) * static_cast<size_t>(count));
    void* pixels = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
    *bits = static_cast<uint8_t*>(pixels);
    const int stride = (width + 3) & ~3;
    if (pixels) std::memset(pixels, 0, static_cast<size_t>(stride * height));
    return bitmap;
}

constexpr RGBQUAD kPalette[] = {{0, 0, 0, 0}, {30, 20, 10, 0}, {30, 20, 11, 0}, {255, 255, 255, 0}, {0, 0, 200, 0}};

}  // namespace

TEST(ImageWin, FromBitmapsOfEveryScreenFormatComes24Bit) {
    Dib32 dib(5, 3, RGB(1, 2, 3));
    dib.Set(0, 0, RGB(255, 0, 0));  // top-left
    dib.Set(4, 2, RGB(0, 0, 255));  // bottom-right
    CxImage image;
    ASSERT_TRUE(CreateFromHBITMAP(image, dib.Get()));
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_FALSE(image.IsIndexed());
    EXPECT_EQ(image.GetWidth(), 5u);
    EXPECT_EQ(image.GetHeight(), 3u);
    EXPECT_EQ(image.GetPixelColor(0, 2), (CxRgbQuad{0, 0, 255, 0}));  // rows bottom-up
    EXPECT_EQ(image.GetPixelColor(4, 0), (CxRgbQuad{255, 0, 0, 0}));
    EXPECT_EQ(image.GetPixelColor(2, 1), (CxRgbQuad{3, 2, 1, 0}));

    // A bitmap of the screen's own format (32 or 16 bits per pixel).
    WindowDC screen = WindowDC::Screen();
    BitmapHandle ddb(::CreateCompatibleBitmap(screen.Get(), 4, 2));
    {
        MemoryDC dc(screen.Get());
        dc.SelectBitmap(ddb.Get());
        ::PatBlt(dc.Get(), 0, 0, 4, 2, WHITENESS);
        ::SetPixel(dc.Get(), 1, 0, RGB(255, 0, 0));
    }
    ASSERT_TRUE(CreateFromHBITMAP(image, ddb.Get()));
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_EQ(image.GetPixelColor(1, 1), (CxRgbQuad{0, 0, 255, 0}));
    EXPECT_EQ(image.GetPixelColor(0, 0), (CxRgbQuad{255, 255, 255, 0}));

    EXPECT_FALSE(CreateFromHBITMAP(image, nullptr));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(MakeBitmap(image, nullptr), nullptr);
    EXPECT_EQ(MakeBitmap(image, screen.Get()), nullptr);
}

TEST(ImageWin, MakeBitmapGivesBackThePixels) {
    CxImage image;
    ASSERT_NE(image.Create(3, 2, 24, 0), nullptr);
    image.SetPixelColorRef(0, 1, RGB(255, 0, 0));  // top-left
    image.SetPixelColorRef(2, 0, RGB(0, 255, 0));  // bottom-right
    image.SetPixelColorRef(1, 0, RGB(0, 0, 255));
    image.SetPixelColorRef(1, 1, RGB(255, 255, 255));
    image.SetPixelColorRef(0, 0, RGB(0, 0, 0));
    image.SetPixelColorRef(2, 1, RGB(255, 0, 255));

    BitmapHandle section(MakeBitmap(image, nullptr));
    bool isSection = false;
    EXPECT_EQ(BitmapBits(section.Get(), &isSection), 24);
    EXPECT_TRUE(isSection);
    WindowDC screen = WindowDC::Screen();
    BitmapHandle ddb(MakeBitmap(image, screen.Get()));
    EXPECT_EQ(BitmapBits(ddb.Get(), &isSection), ::GetDeviceCaps(screen.Get(), BITSPIXEL));
    EXPECT_FALSE(isSection);
    for (HBITMAP made : {section.Get(), ddb.Get()}) {
        EXPECT_EQ(BitmapPixel(made, 0, 0), RGB(255, 0, 0));
        EXPECT_EQ(BitmapPixel(made, 2, 1), RGB(0, 255, 0));
        EXPECT_EQ(BitmapPixel(made, 1, 1), RGB(0, 0, 255));
        EXPECT_EQ(BitmapPixel(made, 2, 0), RGB(255, 0, 255));
    }
}

TEST(ImageWin, EightBitSectionsTakeThePalettePath) {
    uint8_t* areaBits = nullptr;
    uint8_t* templBits = nullptr;
    BitmapHandle area(MakeDib8(9, 6, kPalette, 5, &areaBits));
    BitmapHandle templ(MakeDib8(2, 1, kPalette, 5, &templBits));
    ASSERT_TRUE(area && templ);
    templBits[0] = 1;
    templBits[1] = 4;
    const int stride = 12;
    // Row 1: colour 2 (one step of red from 1) then 4; row 4: exact at x = 6.
    areaBits[1 * stride + 2] = 2;
    areaBits[1 * stride + 3] = 4;
    areaBits[4 * stride + 6] = 1;
    areaBits[4 * stride + 7] = 4;
    ::GdiFlush();

    CxImage image;
    ASSERT_TRUE(CreateFromHBITMAP(image, area.Get()));
    EXPECT_TRUE(image.IsIndexed());
    EXPECT_EQ(image.GetBpp(), 8);
    EXPECT_EQ(image.GetPaletteColor(1), (CxRgbQuad{30, 20, 10, 0}));
    EXPECT_EQ(image.GetPaletteColor(4), (CxRgbQuad{0, 0, 200, 0}));
    EXPECT_EQ(image.GetPixelIndex(6, 1), 1);  // row 4 from the top is row 1 from the bottom
    EXPECT_EQ(image.GetPixelColor(7, 1), (CxRgbQuad{0, 0, 200, 0}));

    // Palette pictures match exact colours only, whatever MatchTolerance says.
    POINT centre{-1, -1};
    {
        const MatchToleranceScope tolerance(25);
        EXPECT_TRUE(MatchTemplate(area.Get(), templ.Get(), &centre));
        EXPECT_EQ(centre.x, 7);
        EXPECT_EQ(centre.y, 4);
    }

    // Counting takes the tolerance, on the palette's colours.
    EXPECT_EQ(CountColourPixelsInBitmap(area.Get(), RGB(10, 20, 30), 0), 1u);
    EXPECT_EQ(CountColourPixelsInBitmap(area.Get(), RGB(10, 20, 30), 1), 2u);
    EXPECT_EQ(CountColourPixelsInBitmap(area.Get(), RGB(0, 0, 0), 0), 9u * 6u - 4u);

    // Masking in place: the source goes, an 8-bit section of the nearest entries comes.
    HBITMAP source = area.Release();
    HBITMAP out = source;
    EXPECT_TRUE(MaskColour(source, RGB(10, 20, 30), RGB(250, 250, 250), &out, 1));
    BitmapHandle masked(out);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, source);
    BITMAP gone{};
    EXPECT_EQ(::GetObjectA(source, sizeof(gone), &gone), 0);
    bool isSection = false;
    EXPECT_EQ(BitmapBits(out, &isSection), 8);
    EXPECT_TRUE(isSection);
    CxImage result;
    ASSERT_TRUE(CreateFromHBITMAP(result, out));
    EXPECT_EQ(result.GetPixelIndex(2, 4), 1);  // (2, 1) from the top: colour 2 was within 1
    EXPECT_EQ(result.GetPixelIndex(6, 1), 1);
    EXPECT_EQ(result.GetPixelIndex(7, 1), 3);  // background: white is nearest to RGB(250, 250, 250)
    EXPECT_EQ(result.GetPixelIndex(0, 0), 3);
}

TEST(ImageWin, MaskColourMakesA24BitSection) {
    WindowDC screen = WindowDC::Screen();
    struct Case {
        const char* what;
        COLORREF fill, spot;
        int tolerance;
        bool found;
    } cases[] = {
        {"only ink", RGB(255, 0, 0), RGB(255, 0, 0), 0, true},
        {"no ink near", RGB(0, 0, 255), RGB(0, 255, 0), 10, false},
        {"one ink pixel", RGB(0, 0, 255), RGB(255, 0, 0), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen's own format: 32 or 16 bits per pixel.
        HBITMAP source = ::CreateCompatibleBitmap(screen.Get(), 7, 5);
        {
            MemoryDC dc(screen.Get());
            dc.SelectBitmap(source);
            GdiObject<HBRUSH> brush(::CreateSolidBrush(c.fill));
            const RECT r{0, 0, 7, 5};
            ::FillRect(dc.Get(), &r, brush.Get());
            ::SetPixel(dc.Get(), 3, 2, c.spot);
        }
        HBITMAP other = reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(0x1234));  // overwritten, never deleted
        EXPECT_EQ(MaskColour(source, RGB(255, 0, 0), RGB(0, 0, 0), &other, c.tolerance), c.found);
        BitmapHandle masked(other);
        bool isSection = false;
        EXPECT_EQ(BitmapBits(masked.Get(), &isSection), 24);
        EXPECT_TRUE(isSection);
        EXPECT_EQ(GetBitmapSize(masked.Get()).cx, 7);
        EXPECT_EQ(GetBitmapSize(masked.Get()).cy, 5);
        EXPECT_EQ(
            CountColourPixelsInBitmap(masked.Get(), RGB(255, 0, 0), 0) + CountColourPixelsInBitmap(masked.Get(), RGB(0, 0, 0), 0),
            35u);
        EXPECT_EQ(BitmapPixel(masked.Get(), 3, 2), c.found ? RGB(255, 0, 0) : RGB(0, 0, 0));
        // Not called in place: the source is still there.
        BITMAP bm{};
        EXPECT_NE(::GetObjectA(source, sizeof(bm), &bm), 0);
        ::DeleteObject(source);
    }
    // A picture that cannot be read: false and a null bitmap.
    HBITMAP out = nullptr;
    EXPECT_FALSE(MaskColour(nullptr, RGB(255, 0, 0), RGB(0, 0, 0), &out, 0));
    EXPECT_EQ(out, nullptr);
}
