// Cuts of an image, as the game reader takes every look of a search and a reading from the window
// snapshot: inside the picture, across its edges and beyond them (black, as a crop of the window
// snapshot), in each format a screen gives.
#include "screen/crop.h"

#include <gtest/gtest.h>

#include "tests/core/image_builder.h"

namespace {

// Rectangles round a 6 x 4 picture: inside, across each corner, beyond it, one pixel.
const Rect kCuts[] = {{1, 1, 3, 2}, {-2, -1, 1, 1}, {4, 2, 7, 5}, {-1, -1, 6, 4}, {10, 10, 12, 11}, {5, 3, 5, 3}};

// Whether a point lies in the 6 x 4 source; every other pixel of a cut must come out black, or
// index 0 in palette images.
bool Inside(int x, int y) {
    return x >= 0 && x < 6 && y >= 0 && y < 4;
}

}  // namespace

TEST(ImageCrop, TrueColourPixelsComeAcrossAndWhatLiesOutsideIsBlack) {
    CxImage source;
    Make24(source, 6, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) Put(source, x, y, CxRgb(static_cast<uint8_t>(10 + x), static_cast<uint8_t>(20 + y), 7));
    for (const Rect& r : kCuts) {
        SCOPED_TRACE(testing::Message() << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")");
        CxImage cut;
        CropImage(source, r, &cut);
        ASSERT_EQ(cut.GetBpp(), 24);
        // Rectangles include both edges: (1, 1, 3, 2) gives 3 x 2 and (5, 3, 5, 3) a single pixel.
        ASSERT_EQ(static_cast<int>(cut.GetWidth()), r.right - r.left + 1);
        ASSERT_EQ(static_cast<int>(cut.GetHeight()), r.bottom - r.top + 1);
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                ASSERT_EQ(ColourAt(cut, x - r.left, y - r.top), Inside(x, y) ? ColourAt(source, x, y) : CxRgb(0, 0, 0))
                    << x << "," << y;
    }
}

TEST(ImageCrop, PaletteImagesKeepTheirPaletteAndIndexZeroOutside) {
    for (uint32_t bits : {8u, 4u, 1u}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        CxImage source;
        source.Create(6, 4, bits, 0);
        // 8, 4 or 1 bits give 256, 16 or 2 palette entries, each with its own red and blue.
        const uint32_t colours = 1u << bits;
        for (uint32_t i = 0; i < colours; ++i)
            source.GetPalette()[i] = CxImage::RGBtoRGBQUAD(CxRgb(static_cast<uint8_t>(i), 100, static_cast<uint8_t>(255 - i)));
        // (1 + x + 6y) modulo the palette size: (3, 2) gives 16, which is 0 at 4 bits, so inside
        // pixels too can hold index 0.
        auto index = [colours](int x, int y) { return static_cast<uint8_t>((1 + x + 6 * y) % colours); };
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) source.SetPixelIndex(x, 3 - y, index(x, y));
        for (const Rect& r : kCuts) {
            SCOPED_TRACE(testing::Message() << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")");
            CxImage cut;
            CropImage(source, r, &cut);
            ASSERT_EQ(cut.GetBpp(), bits);
            ASSERT_TRUE(cut.IsIndexed());
            for (uint32_t i = 0; i < colours; ++i) ASSERT_EQ(cut.GetPalette()[i], source.GetPalette()[i]);
            const int h = r.bottom - r.top + 1;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x)
                    ASSERT_EQ(cut.GetPixelIndex(x - r.left, h - 1 - (y - r.top)), Inside(x, y) ? index(x, y) : 0)
                        << x << "," << y;
        }
    }
}

TEST(ImageCrop, NoPictureGivesBlackAndNoRectangleGivesNothing) {
    CxImage none, cut;
    // With no source the cut is still made, 24-bit and black, at the rectangle's size of 3 x 1.
    CropImage(none, {3, 4, 5, 4}, &cut);
    ASSERT_TRUE(cut.IsValid());
    EXPECT_EQ(cut.GetWidth(), 3u);
    EXPECT_EQ(cut.GetHeight(), 1u);
    EXPECT_EQ(cut.GetBpp(), 24);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(ColourAt(cut, x, 0), CxRgb(0, 0, 0));
    CxImage source;
    Make24(source, 6, 4, CxRgb(1, 2, 3));
    // A left edge past the right one, and below it a top past the bottom, each leave the cut
    // invalid, replacing the earlier black cut.
    CropImage(source, {4, 1, 3, 2}, &cut);
    EXPECT_FALSE(cut.IsValid());
    CropImage(source, {1, 2, 1, 1}, &cut);
    EXPECT_FALSE(cut.IsValid());
}
