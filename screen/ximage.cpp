/*
 * Keeps a device-independent bitmap in one heap block: the header, then a palette of 2, 16 or 256
 * entries for 1-, 4- and 8-bit pictures (none for 24-bit), then rows padded to four bytes, with
 * info_.pixels pointing at the first row. Create sizes and zeroes the block and copies head_ into
 * its start. The pixel accessors check bounds and read either palette indexes or BGR triples from
 * the rows. Alpha and selection buffers are held apart from the block and freed with the picture.
 * A ghost shares another image's buffers, and Destroy leaves those buffers alone.
 */
#include "screen/ximage.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

// The header is copied into the block byte for byte, so its fields are in file order only on a
// little-endian host.
static_assert(std::endian::native == std::endian::little, "the DIB block is little-endian");

namespace {

constexpr uint64_t kMaxMemory = 256000000;  // bits / 256

// Rounds a requested depth up to a supported one: 2 becomes 4, and 16 or 32 become 24.
uint32_t NormalisedBits(uint32_t bits) {
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    return 24;
}

}  // namespace

CxImage::CxImage(uint32_t imageType) {
    Startup(imageType);
}

CxImage::~CxImage() {
    Destroy();
}

// Sets the fields without freeing anything, so it is meant for a newly built object.
void CxImage::Startup(uint32_t imageType) {
    dib_ = nullptr;
    selection_ = nullptr;
    alpha_ = nullptr;
    head_ = CxBitmapInfoHeader{};
    info_ = Info{};
    info_.imageType = imageType;
    info_.quality = 90;
    info_.backgroundIndex = -1;
    info_.alphaMax = 255;
    info_.enabled = true;
    // Also fills the header's pixels per metre: 96 dpi gives 96 * 10000 / 254 + 0.5 = 3780.03,
    // which is stored as 3780.
    SetXDPI(96);
    SetYDPI(96);
}

bool CxImage::Destroy() {
    // A ghost does not own its buffers; returning false also makes Create refuse to work on a
    // ghost.
    if (info_.ghost) return false;
    std::free(selection_);
    std::free(alpha_);
    std::free(dib_);
    selection_ = nullptr;
    alpha_ = nullptr;
    dib_ = nullptr;
    info_.pixels = nullptr;
    return true;
}

void CxImage::SetLastError(const char* text) {
    // Copies at most one byte less than the buffer holds and then terminates it, so long messages
    // are cut short.
    std::strncpy(info_.lastError, text, sizeof(info_.lastError) - 1);
    info_.lastError[sizeof(info_.lastError) - 1] = '\0';
}

uint8_t* CxImage::Create(uint32_t width, uint32_t height, uint32_t bits, uint32_t imageType) {
    if (!Destroy()) return nullptr;
    if (width == 0 || height == 0) {
        SetLastError("CxImage::Create : width and height must be greater than zero");
        return nullptr;
    }
    bits = NormalisedBits(bits);

    // width x height fits in 64 bits; times bits it may not, so divide first.
    const uint64_t pixels = uint64_t{width} * height;
    // For example, 10000 x 10000 at 24 bits is 2.4e9 bits; shifted right by 8 that is 9375000,
    // well under the limit.
    const bool overLimit = pixels > std::numeric_limits<uint64_t>::max() / bits || ((pixels * bits) >> 8) > kMaxMemory;
    // The header holds signed widths and 32-bit sizes: refuse what they cannot describe.
    const uint64_t effWidth = ((uint64_t{width} * bits + 31) >> 5) * 4;
    const uint32_t colours = bits == 24 ? 0u : (1u << bits);
    // A 10 x 2 picture at 8 bits is the header, plus 256 * 4 = 1024 palette bytes, plus 2 rows of
    // 12 bytes.
    const uint64_t blockSize = sizeof(CxBitmapInfoHeader) + uint64_t{colours} * 4 + effWidth * height;
    const bool unrepresentable =
        width > uint32_t{std::numeric_limits<int32_t>::max()} || height > uint32_t{std::numeric_limits<int32_t>::max()} ||
        blockSize > std::numeric_limits<uint32_t>::max() || blockSize > std::numeric_limits<size_t>::max();
    if (overLimit || unrepresentable) {
        SetLastError("CXIMAGE_MAX_MEMORY exceeded");
        return nullptr;
    }

    head_.biClrUsed = colours;
    info_.effWidth = static_cast<uint32_t>(effWidth);
    head_.biSize = sizeof(CxBitmapInfoHeader);
    head_.biWidth = static_cast<int32_t>(width);
    head_.biHeight = static_cast<int32_t>(height);
    head_.biPlanes = 1;
    head_.biBitCount = static_cast<uint16_t>(bits);
    head_.biCompression = 0;
    head_.biSizeImage = static_cast<uint32_t>(effWidth * height);
    head_.biClrImportant = 0;
    info_.imageType = imageType;
    // A palette search remembered from an earlier picture of this object would answer for the old
    // palette.
    info_.nearest.valid = false;

    // Zeroed, palette and rows alike: the rows' padding bytes go into files and bitmaps as they are,
    // and must not carry whatever the heap held before.
    dib_ = static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(blockSize)));
    if (!dib_) {
        SetLastError("CxImage::Create can't allocate memory");
        return nullptr;
    }
    if (selection_) SelectionDelete();
    if (alpha_) AlphaDelete();
    // Must come after head_ is filled, since the block's header is a copy of it.
    WriteHeaderToBlock();
    info_.pixels = dib_ + sizeof(CxBitmapInfoHeader) + GetPaletteSize();
    return dib_;
}

void CxImage::WriteHeaderToBlock() {
    if (dib_) std::memcpy(dib_, &head_, sizeof(head_));
}

// Copies the source's pointers rather than its pixels, so the source must outlive this image; the
// ghost mark keeps Destroy from freeing them here.
void CxImage::Ghost(const CxImage* source) {
    if (!source) return;
    head_ = source->head_;
    info_ = source->info_;
    dib_ = source->dib_;
    selection_ = source->selection_;
    alpha_ = source->alpha_;
    info_.ghost = source;
}

// Rows are counted in storage order from the block's first row, and rows past the height give
// nullptr.
uint8_t* CxImage::GetBits(uint32_t row) const {
    if (!dib_) return nullptr;
    if (row == 0) return info_.pixels;
    if (row < GetHeight()) return info_.pixels + size_t{row} * info_.effWidth;
    return nullptr;
}

uint32_t CxImage::GetSize() const {
    return head_.biSize + head_.biSizeImage + GetPaletteSize();
}

CxRgbQuad* CxImage::GetPalette() const {
    if (!dib_ || head_.biClrUsed == 0) return nullptr;
    return reinterpret_cast<CxRgbQuad*>(dib_ + sizeof(CxBitmapInfoHeader));
}

CxRgbQuad CxImage::GetPaletteColor(uint8_t index) const {
    const CxRgbQuad* palette = GetPalette();
    // A missing palette or an index past the used count gives black with reserved 0.
    if (!palette || index >= head_.biClrUsed) return CxRgbQuad{0, 0, 0, 0};
    return palette[index];
}

bool CxImage::IsInside(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < head_.biWidth && y < head_.biHeight;
}

void CxImage::SetXDPI(int32_t dpi) {
    if (dpi < 1) dpi = 96;
    info_.xDpi = dpi;
    head_.biXPelsPerMeter = static_cast<int32_t>(dpi * 10000.0 / 254.0 + 0.5);
}

void CxImage::SetYDPI(int32_t dpi) {
    if (dpi < 1) dpi = 96;
    info_.yDpi = dpi;
    head_.biYPelsPerMeter = static_cast<int32_t>(dpi * 10000.0 / 254.0 + 0.5);
}

uint8_t CxImage::AlphaGet(int32_t x, int32_t y) const {
    if (!alpha_ || !IsInside(x, y)) return 0;
    // The alpha buffer has one byte per pixel and no row padding, so a pixel sits at y * width +
    // x.
    return alpha_[size_t(y) * GetWidth() + size_t(x)];
}

void CxImage::AlphaSet(int32_t x, int32_t y, uint8_t level) {
    if (alpha_ && IsInside(x, y)) alpha_[size_t(y) * GetWidth() + size_t(x)] = level;
}

void CxImage::AlphaDelete() {
    std::free(alpha_);
    alpha_ = nullptr;
}

bool CxImage::SelectionDelete() {
    std::free(selection_);
    selection_ = nullptr;
    info_.selectionBox = SelectionBox{head_.biWidth, 0, 0, head_.biHeight};
    return true;
}

uint8_t CxImage::GetPixelIndex(int32_t x, int32_t y) const {
    // Asked only inside the image; outside it answers 0 rather than read past the rows.
    if (!dib_ || head_.biClrUsed == 0 || !IsInside(x, y)) return 0;
    const uint8_t* row = info_.pixels + size_t(y) * info_.effWidth;
    switch (head_.biBitCount) {
        case 8:
            return row[x];
        case 4: {
            // The even pixel sits in the high nibble: x = 5 reads byte 2, low nibble.
            const uint8_t b = row[x >> 1];
            return (x & 1) ? (b & 0x0F) : static_cast<uint8_t>(b >> 4);
        }
        case 1:
            // Bits run from the most significant end: x = 10 reads byte 1 shifted right by 7 - 2 =
            // 5.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        default:
            return 0;
    }
}

void CxImage::SetPixelIndex(int32_t x, int32_t y, uint8_t index) {
    if (!dib_ || head_.biClrUsed == 0 || !IsInside(x, y)) return;
    uint8_t* row = info_.pixels + size_t(y) * info_.effWidth;
    switch (head_.biBitCount) {
        case 8:
            row[x] = index;
            break;
        case 4: {
            uint8_t& b = row[x >> 1];
            if (x & 1)
                b = static_cast<uint8_t>((b & 0xF0) | (index & 0x0F));
            else
                b = static_cast<uint8_t>((b & 0x0F) | ((index & 0x0F) << 4));
            break;
        }
        case 1: {
            uint8_t& b = row[x >> 3];
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            b = (index & 1) ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
            break;
        }
        default:
            break;
    }
}

CxRgbQuad CxImage::GetPixelColor(int32_t x, int32_t y, bool withAlpha) const {
    if (!dib_ || !IsInside(x, y)) {
        // Outside the picture, with no background index, the answer is pixel (0, 0) with its
        // alpha; that pixel is always inside, because Create refuses zero sizes.
        if (info_.backgroundIndex == -1 && dib_) return GetPixelColor(0, 0, true);
        if (info_.backgroundIndex != -1 && head_.biBitCount < 24)
            return GetPaletteColor(static_cast<uint8_t>(info_.backgroundIndex));
        return info_.backgroundColour;
    }
    CxRgbQuad colour;
    if (head_.biClrUsed) {
        colour = GetPaletteColor(GetPixelIndex(x, y));
    } else {
        // 24-bit rows store each pixel as blue, green, red at x * 3, with no fourth byte.
        const uint8_t* p = info_.pixels + size_t(y) * info_.effWidth + size_t(x) * 3;
        colour = CxRgbQuad{p[0], p[1], p[2], info_.backgroundColour.rgbReserved};
    }
    if (withAlpha && alpha_) colour.rgbReserved = AlphaGet(x, y);
    return colour;
}

void CxImage::SetPixelColor(int32_t x, int32_t y, CxRgbQuad colour, bool setAlpha) {
    if (!dib_ || !IsInside(x, y)) return;
    if (head_.biClrUsed) {
        // A palette picture stores the nearest entry, and alpha is not written.
        SetPixelIndex(x, y, GetNearestIndex(colour));
        return;
    }
    uint8_t* p = info_.pixels + size_t(y) * info_.effWidth + size_t(x) * 3;
    p[0] = colour.rgbBlue;
    p[1] = colour.rgbGreen;
    p[2] = colour.rgbRed;
    if (setAlpha) AlphaSet(x, y, colour.rgbReserved);
}

void CxImage::SetPixelColorRef(int32_t x, int32_t y, CxColorRef colour) {
    SetPixelColor(x, y, RGBtoRGBQUAD(colour), false);
}

uint8_t CxImage::GetNearestIndex(CxRgbQuad colour) {
    const CxRgbQuad* palette = GetPalette();
    if (!palette) return 0;
    // Only the last colour asked for is remembered; Create clears this memory when the palette
    // changes.
    if (info_.nearest.valid && info_.nearest.colour == colour) return info_.nearest.index;
    info_.nearest.colour = colour;
    info_.nearest.valid = true;

    // When biClrImportant is nonzero, the search covers only that many leading entries.
    const uint32_t count = head_.biClrImportant ? head_.biClrImportant : head_.biClrUsed;
    // The starting distance exceeds the largest possible one, 3 * 255 * 255 = 195075, so the first
    // entry searched always becomes the first best.
    int64_t best = 200000;
    uint8_t bestIndex = 0;
    for (uint32_t j = 0; j < count && j < head_.biClrUsed; ++j) {
        const int64_t dg = int64_t{palette[j].rgbGreen} - colour.rgbGreen;
        const int64_t db = int64_t{palette[j].rgbBlue} - colour.rgbBlue;
        const int64_t dr = int64_t{palette[j].rgbRed} - colour.rgbRed;
        const int64_t distance = dg * dg + db * db + dr * dr;
        // An exact match ends the search at once and is remembered as the answer.
        if (distance == 0) {
            info_.nearest.index = static_cast<uint8_t>(j);
            return info_.nearest.index;
        }
        if (distance < best) {
            best = distance;
            bestIndex = static_cast<uint8_t>(j);
        }
    }
    info_.nearest.index = bestIndex;
    return bestIndex;
}

CxRgbQuad CxImage::RGBtoRGBQUAD(CxColorRef colour) {
    // Reorders a colour reference into the quad's blue, green, red order, with reserved set to 0.
    return CxRgbQuad{CxBlue(colour), CxGreen(colour), CxRed(colour), 0};
}
