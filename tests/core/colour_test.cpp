/*
 * Checks colour counting and masking on 24-bit and palette images. A pixel matches when each of
 * its three channels lies within the tolerance of the wanted colour, both ends included.
 * CountColourInImage only counts. MaskColourInImage also rewrites every pixel to the ink or the
 * background colour and returns how many became ink, keeping the image's size, depth and row
 * padding.
 */
#include "screen/colour.h"

#include <gtest/gtest.h>

#include "tests/core/image_builder.h"

namespace {

// One pixel per test colour in a row, on a grey that none of the cases takes in.
CxImage& Strip(CxImage& image, std::initializer_list<CxColorRef> colours) {
    // The width is one more than the colour count and the second row is all background, so three
    // colours give a 4 x 2 image with five background pixels, and an empty list still gives a 1 x
    // 2 image.
    Make24(image, static_cast<int>(colours.size()) + 1, 2, CxRgb(128, 64, 192));
    int x = 0;
    for (CxColorRef c : colours) Put(image, x++, 0, c);
    return image;
}

}  // namespace

TEST(ColourCount, ChannelsWithinToleranceBothEndsIncluded) {
    struct Case {
        const char* what;
        CxColorRef colour;
        int tolerance;
        std::initializer_list<CxColorRef> counted, missed;
    } cases[] = {
        {"white, 5",
         CxRgb(255, 255, 255),
         5,
         {CxRgb(250, 250, 250), CxRgb(255, 255, 255), CxRgb(250, 255, 252)},
         {CxRgb(249, 255, 255), CxRgb(255, 249, 255), CxRgb(255, 255, 249)}},
        {"black, 5",
         CxRgb(0, 0, 0),
         5,
         {CxRgb(0, 0, 0), CxRgb(5, 5, 5), CxRgb(0, 3, 5)},
         {CxRgb(6, 0, 0), CxRgb(0, 6, 0), CxRgb(0, 0, 6)}},
        {"blue 30 off, 25",
         CxRgb(100, 100, 100),
         25,
         {CxRgb(125, 75, 125)},
         {CxRgb(100, 100, 130), CxRgb(100, 100, 70), CxRgb(101, 99, 130)}},
        {"exact, 0", CxRgb(10, 20, 30), 0, {CxRgb(10, 20, 30)}, {CxRgb(11, 20, 30), CxRgb(10, 20, 29)}},
        {"negative", CxRgb(10, 20, 30), -1, {}, {CxRgb(10, 20, 30)}},
        {"beyond 255", CxRgb(0, 255, 0), 255, {CxRgb(255, 0, 255), CxRgb(0, 0, 0)}, {}},
        {"huge", CxRgb(0, 255, 0), 0x7FFFFFFF, {CxRgb(255, 0, 255)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CxImage counted, missed;
        Strip(counted, c.counted);
        Strip(missed, c.missed);
        // At tolerance 255 or more every channel matches, so the background counts too: for
        // "beyond 255" the image is 3 x 2, so 6 - 2 = 4 background pixels join the two set ones.
        const uint32_t background = c.tolerance >= 255 ? counted.GetWidth() * 2 - static_cast<uint32_t>(c.counted.size()) : 0;
        EXPECT_EQ(CountColourInImage(counted, c.colour, c.tolerance), c.counted.size() + background);
        // The missed strip is then counted in full; an empty missed list still yields a 1 x 2
        // image, so the count is 2.
        EXPECT_EQ(CountColourInImage(missed, c.colour, c.tolerance), c.tolerance >= 255 ? missed.GetWidth() * 2 : 0u);
    }
    CxImage empty;
    // An image never created has no pixels, so even the widest tolerance counts nothing.
    EXPECT_EQ(CountColourInImage(empty, CxRgb(0, 0, 0), 255), 0u);
}

TEST(ColourCount, PaletteImagesTakeTheTolerance) {
    const CxColorRef palette[] = {CxRgb(0, 0, 0), CxRgb(200, 100, 50), CxRgb(210, 100, 50), CxRgb(240, 100, 50)};
    CxImage image;
    // Pixels not set below keep index 0 (black), which is why the last check finds 15 - 4 = 11.
    Make8(image, 5, 3, palette, 4);
    PutIndex(image, 0, 0, 1);
    PutIndex(image, 1, 0, 2);
    PutIndex(image, 2, 2, 2);
    PutIndex(image, 4, 1, 3);
    EXPECT_EQ(CountColourInImage(image, CxRgb(200, 100, 50), 0), 1u);
    // Entry 2 differs by exactly 10 in red, so its two pixels join; entry 3 is 40 away and stays
    // out, giving 1 + 2 = 3.
    EXPECT_EQ(CountColourInImage(image, CxRgb(200, 100, 50), 10), 3u);
    EXPECT_EQ(CountColourInImage(image, CxRgb(0, 0, 0), 0), 11u);
}

TEST(ColourMask, TwoColoursAndTheCount) {
    const CxColorRef ink = CxRgb(250, 200, 10), back = CxRgb(0, 0, 0);
    struct Case {
        const char* what;
        CxColorRef fill, spot;
        int tolerance;
        uint32_t count;
    } cases[] = {
        {"all ink", ink, ink, 0, 15},
        {"no ink near", CxRgb(10, 10, 10), CxRgb(100, 100, 100), 20, 0},
        {"ink within tolerance", CxRgb(10, 10, 10), CxRgb(240, 210, 0), 10, 1},
        {"just outside", CxRgb(10, 10, 10), CxRgb(239, 210, 0), 10, 0},
    };
    // In "ink within tolerance" the spot differs from the ink by 10 in each channel; in "just
    // outside" red differs by 11, one past the tolerance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CxImage image;
        Make24(image, 5, 3, c.fill);
        Put(image, 2, 1, c.spot);
        EXPECT_EQ(MaskColourInImage(image, ink, back, c.tolerance), c.count);
        EXPECT_EQ(image.GetWidth(), 5u);
        EXPECT_EQ(image.GetHeight(), 3u);
        EXPECT_EQ(image.GetBpp(), 24);
        uint32_t inks = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const CxColorRef got = ColourAt(image, x, y);
                EXPECT_TRUE(got == ink || got == back);
                inks += got == ink;
            }
        EXPECT_EQ(inks, c.count);
        // Row padding is left alone.
        EXPECT_EQ(image.GetBits(0)[15], 0);
    }
}

TEST(ColourMask, PaletteImagesTakeTheNearestEntries) {
    const CxColorRef palette[] = {CxRgb(0, 0, 0), CxRgb(255, 255, 255), CxRgb(200, 30, 30), CxRgb(30, 30, 200),
                                  CxRgb(210, 40, 35)};
    CxImage image;
    Make8(image, 6, 4, palette, 5);
    for (int x = 0; x < 6; ++x) PutIndex(image, x, 1, 2);
    PutIndex(image, 0, 3, 4);
    PutIndex(image, 5, 0, 3);
    // Ink and background are not in the palette: each becomes its nearest entry.
    EXPECT_EQ(MaskColourInImage(image, CxRgb(207, 37, 33), CxRgb(250, 250, 250), 12), 7u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool ink = y == 1 || (x == 0 && y == 3);
            // GetPixelIndex counts rows from the bottom, so picture row y is read at 3 - y.
            const uint8_t index = image.GetPixelIndex(x, 3 - y);
            EXPECT_EQ(index, ink ? 4 : 1);
        }
}
