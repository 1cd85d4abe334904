/*
 * Checks the BMP writer of the image buffer byte for byte. Each test builds an image, writes it
 * with Save, EncodeToFileHandle or Encode, and compares what lands on disk with a file built field
 * by field by Headers and the little-endian helpers. The failure test checks the last-error texts
 * and what is left on disk. The last test drives the stream-backed file class directly, with and
 * without a stream. Files go to the framework's temp directory and each test removes its own.
 */
#include "screen/bmpfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

std::string TempPath(const std::string& name) {
    return testing::TempDir() + "tarvo_bmp_" + name;
}

// Reads the whole file as bytes; a file that cannot be opened reads as empty, which the failure
// test relies on.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first, as every field of the format is stored.
void Le16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Both headers as the format defines them, written out field by field.
Bytes Headers(uint32_t fileSize, uint32_t offset, int32_t width, int32_t height, uint16_t bits, uint32_t imageSize,
              uint32_t colours) {
    // The 14-byte file header (magic, file size, two reserved zeros, offset of the pixel rows),
    // then the 40-byte info header: planes 1, no compression, 3780 in both resolution fields,
    // colours-important 0.
    Bytes b{'B', 'M'};
    Le32(b, fileSize);
    Le16(b, 0);
    Le16(b, 0);
    Le32(b, offset);
    Le32(b, 40);
    Le32(b, static_cast<uint32_t>(width));
    Le32(b, static_cast<uint32_t>(height));
    Le16(b, 1);
    Le16(b, bits);
    Le32(b, 0);
    Le32(b, imageSize);
    Le32(b, 3780);
    Le32(b, 3780);
    Le32(b, colours);
    Le32(b, 0);
    return b;
}

}  // namespace

TEST(BmpWriter, Saves24BitImageBottomUpWithPaddedRows) {
    // 3 x 2: top row red, green, blue; bottom row black, white, grey.
    CxImage image;
    ASSERT_NE(image.Create(3, 2, 24, 0), nullptr);
    // Each row is 9 bytes of pixels padded to 12, so filling both rows with 0xEE leaves 3 padding
    // bytes per row that the writer must copy unchanged.
    std::fill(image.GetBits(0), image.GetBits(0) + image.GetEffWidth() * 2, uint8_t{0xEE});  // padding is written as is
    // y = 1 is the top row, since y counts from the bottom.
    image.SetPixelColorRef(0, 1, CxRgb(255, 0, 0));
    image.SetPixelColorRef(1, 1, CxRgb(0, 255, 0));
    image.SetPixelColorRef(2, 1, CxRgb(0, 0, 255));
    image.SetPixelColorRef(0, 0, CxRgb(0, 0, 0));
    image.SetPixelColorRef(1, 0, CxRgb(255, 255, 255));
    image.SetPixelColorRef(2, 0, CxRgb(128, 129, 130));
    const std::string path = TempPath("3x2.bmp");
    ASSERT_TRUE(image.Save(path.c_str(), CxImage::kFormatBmp));

    // 54 bytes of headers and no palette, then 2 rows of 12 bytes: 54 + 24 = 78.
    Bytes expected = Headers(78, 54, 3, 2, 24, 24, 0);
    // The bottom row comes first and each pixel is blue, green, red, so grey (128, 129, 130) is
    // written 130, 129, 128.
    const Bytes bottom{0, 0, 0, 255, 255, 255, 130, 129, 128, 0xEE, 0xEE, 0xEE};
    const Bytes top{0, 0, 255, 0, 255, 0, 255, 0, 0, 0xEE, 0xEE, 0xEE};
    expected.insert(expected.end(), bottom.begin(), bottom.end());
    expected.insert(expected.end(), top.begin(), top.end());
    const Bytes written = ReadFile(path);
    EXPECT_EQ(written.size(), 78u);
    EXPECT_EQ(written, expected);
    std::remove(path.c_str());
}

TEST(BmpWriter, SavesPaletteImages) {
    struct Case {
        uint32_t bits, colours, effWidth;
    } cases[] = {{8, 256, 8}, {4, 16, 4}, {1, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits");
        CxImage image;
        ASSERT_NE(image.Create(5, 2, c.bits, 0), nullptr);
        std::fill(image.GetBits(0), image.GetBits(0) + c.effWidth * 2, uint8_t{0});
        // Distinct entries (i, 255 - i, 7, 0), so a palette written short or out of order shows in
        // the comparison.
        for (uint32_t i = 0; i < c.colours; ++i)
            image.GetPalette()[i] = CxRgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
        image.SetPixelIndex(0, 1, 1);  // top-left
        image.SetPixelIndex(4, 0, 1);  // bottom-right
        const std::string path = TempPath("palette.bmp");
        ASSERT_TRUE(image.Save(path.c_str(), CxImage::kFormatBmp));

        // The palette sits between the headers and the rows: at 8 bits the offset is 54 + 256 * 4
        // = 1078, and the file is 1078 + 16 = 1094 bytes.
        const uint32_t offset = 54 + c.colours * 4;
        Bytes expected = Headers(offset + c.effWidth * 2, offset, 5, 2, static_cast<uint16_t>(c.bits), c.effWidth * 2, c.colours);
        for (uint32_t i = 0; i < c.colours; ++i) {
            const Bytes entry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
            expected.insert(expected.end(), entry.begin(), entry.end());
        }
        Bytes bottom(c.effWidth, 0), top(c.effWidth, 0);
        // Index 1 at x = 0 of the top row and at x = 4 of the bottom row: a whole byte each at 8
        // bits, the high nibble of bytes 0 and 2 at 4 bits, and bits 7 and 3 of byte 0 at 1 bit.
        if (c.bits == 8) {
            top[0] = 1;
            bottom[4] = 1;
        } else if (c.bits == 4) {
            top[0] = 0x10;
            bottom[2] = 0x10;
        } else {
            top[0] = 0x80;
            bottom[0] = 0x08;
        }
        expected.insert(expected.end(), bottom.begin(), bottom.end());
        expected.insert(expected.end(), top.begin(), top.end());
        EXPECT_EQ(ReadFile(path), expected);
        std::remove(path.c_str());
    }
}

TEST(BmpWriter, Failures) {
    const std::string path = TempPath("fail.bmp");
    {
        // Empty image: the file was opened before the check and stays, empty.
        CxImage empty;
        EXPECT_FALSE(empty.Save(path.c_str(), CxImage::kFormatBmp));
        EXPECT_STREQ(empty.GetLastError(), "null image!!!");
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in.good());
        EXPECT_TRUE(ReadFile(path).empty());
    }
    CxImage image;
    ASSERT_NE(image.Create(2, 2, 24, 0), nullptr);
    // Only format code 1 is written; any other code fails and the file is left empty.
    EXPECT_FALSE(image.Save(path.c_str(), CxImage::kFormatUnknown));
    EXPECT_STREQ(image.GetLastError(), "Encode: Unknown format");
    EXPECT_TRUE(ReadFile(path).empty());
    // A null abstract file and a null stream fail alike, with the same text.
    EXPECT_FALSE(image.Encode(nullptr, CxImage::kFormatBmp));
    EXPECT_STREQ(image.GetLastError(), "null file handler");
    // A missing stream is no file either, rather than a silent success that wrote nothing.
    EXPECT_FALSE(image.EncodeToFileHandle(nullptr, CxImage::kFormatBmp));
    EXPECT_STREQ(image.GetLastError(), "null file handler");
    // A path whose directories do not exist cannot be opened, so Save fails.
    EXPECT_FALSE(image.Save((testing::TempDir() + "no_such_dir/x/y.bmp").c_str(), CxImage::kFormatBmp));
    std::remove(path.c_str());
}

TEST(BmpWriter, EncodeToFileHandleLeavesTheStreamOpenAfterTheBytes) {
    CxImage image;
    ASSERT_NE(image.Create(3, 2, 24, 0), nullptr);
    const std::string path = TempPath("stream.bmp");
    std::FILE* stream = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(stream, nullptr);
    // One byte written first shows that the image goes at the stream's current position, not at
    // its start.
    std::fputc('X', stream);
    ASSERT_TRUE(image.EncodeToFileHandle(stream, CxImage::kFormatBmp));
    // 1 + 78 bytes of a 3 x 2, 24-bit file: the writer leaves the position right after its last
    // byte.
    EXPECT_EQ(std::ftell(stream), 79);
    EXPECT_EQ(std::fputc('Y', stream), 'Y');  // still open
    std::fclose(stream);
    const Bytes written = ReadFile(path);
    ASSERT_EQ(written.size(), 80u);
    EXPECT_EQ(written[0], 'X');
    // The image's magic follows the 'X' directly.
    EXPECT_EQ(written[1], 'B');
    EXPECT_EQ(written[79], 'Y');
    std::remove(path.c_str());
}

TEST(BmpWriter, IOFileOverAStream) {
    const std::string path = TempPath("io.bin");
    std::FILE* stream = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(stream, nullptr);
    {
        CxIOFile file(stream);
        EXPECT_TRUE(file.PutC('a'));
        // Write returns the count of items, here 3 items of size 1.
        EXPECT_EQ(file.Write("bcd", 1, 3), 3u);
        EXPECT_EQ(file.Tell(), 4);
        EXPECT_TRUE(file.Seek(1, SEEK_SET));
        EXPECT_EQ(file.Size(), 4);
        EXPECT_EQ(file.Tell(), 1);  // Size puts the position back
        EXPECT_EQ(file.GetC(), 'b');
        char two[2];
        // Reads "cd", the last two bytes; the GetC that follows meets the end, returns -1 and sets
        // Eof.
        EXPECT_EQ(file.Read(two, 1, 2), 2u);
        EXPECT_EQ(file.GetC(), -1);
        EXPECT_TRUE(file.Eof());
        EXPECT_EQ(file.Error(), 0);
        EXPECT_TRUE(file.Flush());
        EXPECT_TRUE(file.Close());  // not owned: stays open
    }
    // The stream is still usable after Close and after the wrapper's end.
    EXPECT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(stream), 'a');
    std::fclose(stream);
    std::remove(path.c_str());

    // Without a stream every call fails softly: zero counts from Write and Read, -1 from Size,
    // Error and GetC, false from Seek, Flush and PutC, while Close succeeds and Eof reports true.
    CxIOFile none;
    EXPECT_TRUE(none.Close());
    EXPECT_EQ(none.Write("x", 1, 1), 0u);
    EXPECT_EQ(none.Read(nullptr, 1, 1), 0u);
    EXPECT_FALSE(none.Seek(0, SEEK_SET));
    EXPECT_EQ(none.Tell(), 0);
    EXPECT_EQ(none.Size(), -1);
    EXPECT_FALSE(none.Flush());
    EXPECT_TRUE(none.Eof());
    EXPECT_EQ(none.Error(), -1);
    EXPECT_FALSE(none.PutC('x'));
    EXPECT_EQ(none.GetC(), -1);
}
