// The image buffer: one packed device-independent bitmap per image, made from a window bitmap and
// turned back into one. Portable: the platform's DIB structures are mirrored below with the same
// byte layout, so the block can be handed to the platform's DIB calls and written to a file as is.
//
// Memory layout of the pixel block: the 40-byte header, the palette (colours-used entries of 4 bytes:
// blue, green, red, 0), then the pixel rows. Rows are stored bottom-up (block row 0 is the bottom row
// of the picture) and each is padded to a multiple of 4 bytes. 24-bit pixels are blue, green, red;
// 8-bit pixels one palette index; 4-bit two per byte, even x in the high nibble; 1-bit eight per
// byte, leftmost in the most significant bit. Pixel coordinates x count from the left and y from the
// bottom, as the block stores rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Same layout as the platform's BITMAPINFOHEADER (40 bytes, little-endian).
struct CxBitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(CxBitmapInfoHeader) == 40, "BITMAPINFOHEADER layout");

// Same layout as the platform's RGBQUAD.
struct CxRgbQuad {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};
static_assert(sizeof(CxRgbQuad) == 4, "RGBQUAD layout");

inline bool operator==(const CxRgbQuad& a, const CxRgbQuad& b) {
    return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed && a.rgbReserved == b.rgbReserved;
}

// The platform's COLORREF: red in the low byte, then green, then blue, top byte 0.
using CxColorRef = uint32_t;
constexpr CxColorRef CxRgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<CxColorRef>(r) | (static_cast<CxColorRef>(g) << 8) | (static_cast<CxColorRef>(b) << 16);
}
constexpr uint8_t CxRed(CxColorRef c) {
    return static_cast<uint8_t>(c & 0xFF);
}
constexpr uint8_t CxGreen(CxColorRef c) {
    return static_cast<uint8_t>((c >> 8) & 0xFF);
}
constexpr uint8_t CxBlue(CxColorRef c) {
    return static_cast<uint8_t>((c >> 16) & 0xFF);
}

class CxFile;

class CxImage {
public:
    // File-format codes.
    static constexpr uint32_t kFormatUnknown = 0;
    static constexpr uint32_t kFormatBmp = 1;

    explicit CxImage(uint32_t imageType = 0);
    virtual ~CxImage();
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // Frees what the image owns; a ghost frees nothing and returns false. Header values stay.
    bool Destroy();

    // Allocates an image of width x height; bits are normalised to 1, 4, 8 or 24. Palette and
    // pixel bytes (row padding included) start at zero. Returns the block, or null with a last-error text.
    uint8_t* Create(uint32_t width, uint32_t height, uint32_t bits, uint32_t imageType);

    // Makes this image show source's buffers without owning them. A null source changes nothing.
    void Ghost(const CxImage* source);

    uint32_t GetWidth() const { return static_cast<uint32_t>(head_.biWidth); }
    uint32_t GetHeight() const { return static_cast<uint32_t>(head_.biHeight); }
    uint32_t GetEffWidth() const { return info_.effWidth; }
    uint16_t GetBpp() const { return head_.biBitCount; }
    uint32_t GetType() const { return info_.imageType; }
    const CxBitmapInfoHeader& GetHeader() const { return head_; }
    // The whole block (header, palette, rows), null while empty.
    uint8_t* GetDIB() const { return dib_; }
    // Row `row` counted from the bottom; null without a block or past the last row.
    uint8_t* GetBits(uint32_t row = 0) const;
    bool IsValid() const { return dib_ != nullptr; }
    bool IsIndexed() const { return head_.biClrUsed != 0; }
    // Byte size of the whole block.
    uint32_t GetSize() const;
    uint32_t GetPaletteSize() const { return head_.biClrUsed * 4; }
    CxRgbQuad* GetPalette() const;
    CxRgbQuad GetPaletteColor(uint8_t index) const;
    bool IsInside(int32_t x, int32_t y) const;
    const char* GetLastError() const { return info_.lastError; }

    void SetXDPI(int32_t dpi);
    void SetYDPI(int32_t dpi);
    int32_t GetXDPI() const { return info_.xDpi; }
    int32_t GetYDPI() const { return info_.yDpi; }

    uint8_t AlphaGet(int32_t x, int32_t y) const;
    void AlphaSet(int32_t x, int32_t y, uint8_t level);
    void AlphaDelete();
    bool SelectionDelete();

    uint8_t GetPixelIndex(int32_t x, int32_t y) const;
    void SetPixelIndex(int32_t x, int32_t y, uint8_t index);
    CxRgbQuad GetPixelColor(int32_t x, int32_t y, bool withAlpha = true) const;
    void SetPixelColor(int32_t x, int32_t y, CxRgbQuad colour, bool setAlpha = false);
    void SetPixelColorRef(int32_t x, int32_t y, CxColorRef colour);
    // The palette entry nearest to colour (squared distance; ties keep the lower index). Remembers the
    // last question, so runs of one colour cost one search.
    uint8_t GetNearestIndex(CxRgbQuad colour);

    static CxRgbQuad RGBtoRGBQUAD(CxColorRef colour);

    // BMP writer: the file, an open stream (left open), an abstract file. Format code 1 only.
    bool Save(const char* path, uint32_t imageType);
    bool EncodeToFileHandle(std::FILE* stream, uint32_t imageType);
    bool Encode(CxFile* file, uint32_t imageType);

    // Public for the conversions from and to window bitmaps (screen/ximage_win.h): a failure's text,
    // and the image's own header copied into the block, where the platform's DIB calls read it.
    void SetLastError(const char* text);
    void WriteHeaderToBlock();

protected:
    // True (with a last-error text) when the image cannot be written to file.
    bool EncodeSafeCheck(CxFile* file);

private:
    struct SelectionBox {
        int32_t left, top, right, bottom;
    };
    struct NearestCache {
        CxRgbQuad colour;
        uint8_t index;
        bool valid;
    };
    // Everything but the owned buffers and the header.
    struct Info {
        uint32_t effWidth;     // bytes per row, a multiple of 4
        uint8_t* pixels;       // first byte of the bottom row
        const CxImage* ghost;  // the image whose buffers a ghost shows; null when owning
        uint32_t imageType;    // file-format code
        char lastError[64];
        int32_t backgroundIndex;  // palette index for reads outside; -1 none
        CxRgbQuad backgroundColour;
        uint8_t quality;
        int32_t xDpi, yDpi;
        SelectionBox selectionBox;
        uint8_t alphaMax;
        bool enabled;
        NearestCache nearest;
    };

    void Startup(uint32_t imageType);

    uint8_t* dib_ = nullptr;     // owned: header, palette, rows
    CxBitmapInfoHeader head_{};  // the image's own copy of the header
    Info info_{};
    uint8_t* selection_ = nullptr;  // owned; never made by the toolkit
    uint8_t* alpha_ = nullptr;      // owned; width bytes per row, never made by the toolkit
};
