#include "screen/ximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CxImage, CreateNormalisesBitsAndSizesRows) {
    struct Case {
        uint32_t width, height, bits;
        uint16_t bpp;
        uint32_t colours, effWidth;
    } cases[] = {
        {5, 3, 24, 24, 0, 16}, {1, 3, 24, 24, 0, 4}, {5, 3, 32, 24, 0, 16}, {5, 3, 16, 24, 0, 16},
        {5, 3, 2, 4, 16, 4},   {9, 3, 4, 4, 16, 8},  {5, 3, 0, 1, 2, 4},    {33, 3, 1, 1, 2, 8},
        {5, 3, 8, 8, 256, 8},  {3, 3, 6, 8, 256, 4}, {4, 2, 24, 24, 0, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        CxImage image;
        ASSERT_NE(image.Create(c.width, c.height, c.bits, 0), nullptr);
        EXPECT_EQ(image.GetBpp(), c.bpp);
        EXPECT_EQ(image.GetHeader().biClrUsed, c.colours);
        EXPECT_EQ(image.IsIndexed(), c.colours != 0);
        EXPECT_EQ(image.GetEffWidth(), c.effWidth);
        EXPECT_EQ(image.GetSize(), 40 + c.colours * 4 + c.effWidth * c.height);
        EXPECT_EQ(image.GetHeader().biSizeImage, c.effWidth * c.height);
        EXPECT_EQ(image.GetHeader().biXPelsPerMeter, 3780);
        EXPECT_EQ(image.GetHeader().biYPelsPerMeter, 3780);
        // The block starts with the header; the palette is cleared.
        EXPECT_EQ(std::memcmp(image.GetDIB(), &image.GetHeader(), 40), 0);
        for (uint32_t i = 0; i < c.colours; ++i)
            EXPECT_EQ(image.GetPaletteColor(static_cast<uint8_t>(i)), (CxRgbQuad{0, 0, 0, 0}));
        EXPECT_EQ(image.GetBits(0), image.GetDIB() + 40 + c.colours * 4);
        EXPECT_EQ(image.GetBits(1), image.GetBits(0) + c.effWidth);
        EXPECT_EQ(image.GetBits(c.height), nullptr);
    }
}

TEST(CxImage, CreateRefusesWhatItCannotHold) {
    struct Case {
        uint32_t width, height, bits;
        const char* error;
    } cases[] = {
        {0, 5, 24, "CxImage::Create : width and height must be greater than zero"},
        {5, 0, 24, "CxImage::Create : width and height must be greater than zero"},
        // (w * h * bits) / 256 above 256000000.
        {65536, 65536, 24, "CXIMAGE_MAX_MEMORY exceeded"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 24, "CXIMAGE_MAX_MEMORY exceeded"},
        // Under that limit, but the block would not fit the header's 32-bit sizes or signed width.
        {250000, 20000, 8, "CXIMAGE_MAX_MEMORY exceeded"},
        {0x80000000u, 1, 1, "CXIMAGE_MAX_MEMORY exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
        CxImage image;
        ASSERT_NE(image.Create(3, 3, 24, 0), nullptr);
        EXPECT_EQ(image.Create(c.width, c.height, c.bits, 0), nullptr);
        EXPECT_STREQ(image.GetLastError(), c.error);
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(image.GetBits(0), nullptr);
    }
}

TEST(CxImage, EmptyImage) {
    CxImage image;
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetWidth(), 0u);
    EXPECT_EQ(image.GetHeight(), 0u);
    EXPECT_EQ(image.GetBits(0), nullptr);
    EXPECT_EQ(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPixelColor(0, 0), (CxRgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(image.GetNearestIndex(CxRgbQuad{1, 2, 3, 0}), 0);
    EXPECT_STREQ(image.GetLastError(), "");
    image.SetPixelColorRef(0, 0, CxRgb(1, 2, 3));  // nothing to write into
    EXPECT_TRUE(image.Destroy());
}

TEST(CxImage, Pixels24BitAreBottomUpBlueGreenRed) {
    CxImage image;
    ASSERT_NE(image.Create(3, 2, 24, 0), nullptr);
    image.SetPixelColorRef(0, 0, CxRgb(10, 20, 30));  // bottom-left
    image.SetPixelColorRef(2, 1, CxRgb(40, 50, 60));  // top-right
    const uint8_t* bottom = image.GetBits(0);
    EXPECT_EQ(bottom[0], 30);
    EXPECT_EQ(bottom[1], 20);
    EXPECT_EQ(bottom[2], 10);
    const uint8_t* top = image.GetBits(1);
    EXPECT_EQ(top[6], 60);
    EXPECT_EQ(top[7], 50);
    EXPECT_EQ(top[8], 40);
    EXPECT_EQ(image.GetPixelColor(2, 1), (CxRgbQuad{60, 50, 40, 0}));
    EXPECT_EQ(image.GetPixelColor(0, 0), (CxRgbQuad{30, 20, 10, 0}));
    // Outside the image: the colour of pixel (0, 0).
    EXPECT_EQ(image.GetPixelColor(-1, 0), (CxRgbQuad{30, 20, 10, 0}));
    EXPECT_EQ(image.GetPixelColor(3, 1), (CxRgbQuad{30, 20, 10, 0}));
    EXPECT_EQ(image.GetPixelColor(0, 2), (CxRgbQuad{30, 20, 10, 0}));
    // Writes outside change nothing.
    const std::string before(reinterpret_cast<const char*>(image.GetDIB()), image.GetSize());
    image.SetPixelColorRef(3, 0, CxRgb(1, 1, 1));
    image.SetPixelColorRef(0, -1, CxRgb(1, 1, 1));
    EXPECT_EQ(before, std::string(reinterpret_cast<const char*>(image.GetDIB()), image.GetSize()));
    EXPECT_EQ(CxImage::RGBtoRGBQUAD(CxRgb(1, 2, 3)), (CxRgbQuad{3, 2, 1, 0}));
}

TEST(CxImage, PaletteIndexLayouts) {
    struct Case {
        uint32_t bits;
        int32_t x;
        uint8_t index, byteOffset, byteValue;
    } cases[] = {
        // 4-bit: even x in the high nibble, odd x in the low one; only the nibble changes.
        {4, 0, 0x0A, 0, 0xA5},
        {4, 1, 0x1F, 0, 0x5F},  // 0x1F keeps its low four bits
        {4, 3, 0x0C, 1, 0x5C},
        // 1-bit: leftmost pixel in the most significant bit.
        {1, 0, 1, 0, 0xD5},
        {1, 1, 0, 0, 0x15},
        {1, 8, 3, 1, 0xD5},  // 3 keeps its lowest bit
        {8, 2, 0xC8, 2, 0xC8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, x " << c.x);
        CxImage image;
        ASSERT_NE(image.Create(12, 2, c.bits, 0), nullptr);
        std::memset(image.GetBits(0), 0x55, image.GetEffWidth() * 2);
        image.SetPixelIndex(c.x, 1, c.index);
        EXPECT_EQ(image.GetBits(1)[c.byteOffset], c.byteValue);
        EXPECT_EQ(image.GetPixelIndex(c.x, 1), c.index & ((1u << c.bits) - 1));
        // Row 0 untouched.
        for (uint32_t i = 0; i < image.GetEffWidth(); ++i) EXPECT_EQ(image.GetBits(0)[i], 0x55);
    }
}

TEST(CxImage, PaletteColoursAndNearestIndex) {
    CxImage image;
    ASSERT_NE(image.Create(4, 4, 8, 0), nullptr);
    CxRgbQuad* palette = image.GetPalette();
    ASSERT_NE(palette, nullptr);
    for (int i = 0; i < 256; ++i) palette[i] = CxRgbQuad{200, 200, 200, 0};
    palette[3] = CxRgbQuad{10, 0, 0, 0};
    palette[7] = CxRgbQuad{0, 0, 10, 0};
    palette[9] = CxRgbQuad{50, 60, 70, 0};
    palette[12] = CxRgbQuad{50, 60, 70, 0};
    // Entries 3 and 7 are equally near (distance 50 each): the lower wins.
    EXPECT_EQ(image.GetNearestIndex(CxRgbQuad{5, 0, 5, 0}), 3);
    // Exact match returns at once, before an equal later entry.
    EXPECT_EQ(image.GetNearestIndex(CxRgbQuad{50, 60, 70, 0}), 9);
    EXPECT_EQ(image.GetNearestIndex(CxRgbQuad{199, 201, 200, 0}), 0);

    image.SetPixelColorRef(1, 2, CxRgb(71, 59, 50));
    EXPECT_EQ(image.GetPixelIndex(1, 2), 9);
    EXPECT_EQ(image.GetPixelColor(1, 2), (CxRgbQuad{50, 60, 70, 0}));
    EXPECT_EQ(image.GetPaletteColor(9), (CxRgbQuad{50, 60, 70, 0}));

    // A 1-bit palette has two entries; past them reads are zero.
    CxImage mono;
    ASSERT_NE(mono.Create(8, 1, 1, 0), nullptr);
    mono.GetPalette()[1] = CxRgbQuad{255, 255, 255, 0};
    EXPECT_EQ(mono.GetPaletteColor(1), (CxRgbQuad{255, 255, 255, 0}));
    EXPECT_EQ(mono.GetPaletteColor(2), (CxRgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(mono.GetNearestIndex(CxRgbQuad{250, 240, 250, 0}), 1);
}

TEST(CxImage, NearestIndexCacheDoesNotOutliveThePalette) {
    CxImage image;
    ASSERT_NE(image.Create(2, 2, 8, 0), nullptr);
    image.GetPalette()[5] = CxRgbQuad{1, 2, 3, 0};
    EXPECT_EQ(image.GetNearestIndex(CxRgbQuad{1, 2, 3, 0}), 5);
    // The same object holding a new picture with another palette.
    ASSERT_NE(image.Create(2, 2, 8, 0), nullptr);
    image.GetPalette()[6] = CxRgbQuad{1, 2, 3, 0};
    EXPECT_EQ(image.GetNearestIndex(CxRgbQuad{1, 2, 3, 0}), 6);
}

TEST(CxImage, GhostSharesAndFreesNothing) {
    CxImage owner;
    ASSERT_NE(owner.Create(3, 2, 24, 0), nullptr);
    owner.SetPixelColorRef(1, 1, CxRgb(9, 8, 7));
    {
        CxImage ghost(1);
        ghost.Ghost(nullptr);
        EXPECT_FALSE(ghost.IsValid());
        ghost.Ghost(&owner);
        EXPECT_EQ(ghost.GetDIB(), owner.GetDIB());
        EXPECT_EQ(ghost.GetBits(0), owner.GetBits(0));
        EXPECT_EQ(ghost.GetWidth(), 3u);
        EXPECT_EQ(ghost.GetPixelColor(1, 1), (CxRgbQuad{7, 8, 9, 0}));
        EXPECT_FALSE(ghost.Destroy());
        EXPECT_EQ(ghost.Create(1, 1, 24, 0), nullptr);
        EXPECT_TRUE(ghost.IsValid());
    }
    // The owner's block survived the ghost (ASan would flag a double free or a use after free).
    EXPECT_EQ(owner.GetPixelColor(1, 1), (CxRgbQuad{7, 8, 9, 0}));
    EXPECT_TRUE(owner.Destroy());
    EXPECT_FALSE(owner.IsValid());
    EXPECT_EQ(owner.GetWidth(), 3u);  // header values stay behind
}

TEST(CxImage, DpiSetsPixelsPerMetre) {
    CxImage image;
    struct Case {
        int32_t dpi, stored, perMetre;
    } cases[] = {{96, 96, 3780}, {0, 96, 3780}, {-5, 96, 3780}, {72, 72, 2835}, {300, 300, 11811}};
    for (const Case& c : cases) {
        image.SetXDPI(c.dpi);
        image.SetYDPI(c.dpi);
        EXPECT_EQ(image.GetXDPI(), c.stored);
        EXPECT_EQ(image.GetHeader().biXPelsPerMeter, c.perMetre);
        EXPECT_EQ(image.GetHeader().biYPelsPerMeter, c.perMetre);
    }
}

// Row padding goes into files and bitmaps unchanged, so a new image must not carry old heap bytes.
TEST(CxImageCreate, StartsWithZeroedRowsAndPadding) {
    for (int round = 0; round < 2; ++round) {
        CxImage image(0);
        ASSERT_NE(image.Create(5, 3, 24, 0), nullptr);  // 15 bytes of pixels, 1 byte of padding a row
        ASSERT_EQ(image.GetEffWidth(), 16u);
        const uint8_t* rows = image.GetBits(0);
        for (uint32_t i = 0; i < image.GetEffWidth() * 3; ++i) ASSERT_EQ(rows[i], 0) << "byte " << i;
        std::memset(image.GetBits(0), 0xAB, image.GetEffWidth() * 3);  // dirty the heap for the next round
    }
}
