/*
 * Converts between Canvas pictures and 24-bit BMP bytes and files. Encoding copies the canvas rows
 * bottom-up into a toolkit image, whose encoder writes through MemoryFile, an in-memory CxFile.
 * Decoding parses the header by hand with Get32 and Get16 and accepts only uncompressed 24-bit
 * data. The file helpers move whole byte vectors between disk and these two functions, so a file
 * that fails to open or parse gives false or nullopt.
 */
#include "tools/board/bmpio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screen/bmpfile.h"

namespace practice {

namespace {

// Little-endian read of four bytes starting at at; the top byte is widened before its shift by 24
// so the shift cannot overflow a signed int. The caller must keep at + 3 inside b.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// The toolkit's BMP writer, writing into memory.
class MemoryFile : public CxFile {
public:
    std::vector<uint8_t> bytes;

    bool Close() override { return true; }
    size_t Read(void*, size_t, size_t) override { return 0; }
    // Writes at the current position and grows the buffer when the write runs past its end, so a
    // seek back followed by a write overwrites bytes in place. Always reports all count items as
    // written.
    size_t Write(const void* buffer, size_t size, size_t count) override {
        const auto* p = static_cast<const uint8_t*>(buffer);
        const size_t n = size * count;
        if (bytes.size() < pos_ + n) bytes.resize(pos_ + n);
        std::copy(p, p + n, bytes.begin() + static_cast<std::ptrdiff_t>(pos_));
        pos_ += n;
        return count;
    }
    // A target past the end is allowed; the next Write's resize fills the gap with zeros. Only a
    // negative target fails.
    bool Seek(int32_t offset, int origin) override {
        const long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<long>(pos_) : static_cast<long>(bytes.size());
        if (base + offset < 0) return false;
        pos_ = static_cast<size_t>(base + offset);
        return true;
    }
    int32_t Tell() override { return static_cast<int32_t>(pos_); }
    int32_t Size() override { return static_cast<int32_t>(bytes.size()); }
    bool Flush() override { return true; }
    bool Eof() override { return pos_ >= bytes.size(); }
    int32_t Error() override { return 0; }
    int32_t GetC() override { return -1; }

private:
    size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> EncodeBmp(const Canvas& c) {
    CxImage image;
    if (!image.Create(static_cast<uint32_t>(c.Width()), static_cast<uint32_t>(c.Height()), 24, 0)) return {};
    // Same bytes per pixel; the image buffer keeps its rows bottom-up.
    for (int y = 0; y < c.Height(); ++y)
        std::memcpy(image.GetBits(static_cast<uint32_t>(c.Height() - 1 - y)), c.Bytes() + static_cast<size_t>(y) * c.Stride(),
                    static_cast<size_t>(c.Stride()));
    MemoryFile file;
    if (!image.Encode(&file, CxImage::kFormatBmp)) return {};
    return file.bytes;
}

std::optional<Canvas> DecodeBmp(const std::vector<uint8_t>& b) {
    // 54 bytes is the 14-byte file header plus the 40-byte info header, so every field read below
    // lies inside b.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const uint32_t offset = Get32(b, 10);
    const int32_t width = static_cast<int32_t>(Get32(b, 18));
    const int32_t height = static_cast<int32_t>(Get32(b, 22));
    // Offset 28 holds the bit count and offset 30 the compression, which must be 0 (none). A
    // negative height marks top-down rows. The size limits keep the stride and row arithmetic
    // small.
    if (Get16(b, 28) != 24 || Get32(b, 30) != 0 || width <= 0 || height == 0 || width > 16384 || std::abs(height) > 16384)
        return std::nullopt;
    const int rows = std::abs(height);
    // File rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Rejects a pixel offset past the end, or too few bytes for every padded row, so the reads
    // below stay inside b.
    if (offset > b.size() || b.size() - offset < stride * rows) return std::nullopt;
    Canvas c(width, rows);
    for (int y = 0; y < rows; ++y) {
        // Bottom-up files store the last row first: with height 3, canvas row 0 comes from file
        // row 2.
        const size_t fileRow = height > 0 ? static_cast<size_t>(rows - 1 - y) : static_cast<size_t>(y);
        const uint8_t* p = b.data() + offset + fileRow * stride;
        // File pixels are stored blue, green, red, so the bytes are reversed into the canvas's
        // Rgb.
        for (int x = 0; x < width; ++x) c.Set(x, y, {p[3 * x + 2], p[3 * x + 1], p[3 * x]});
    }
    return c;
}

bool WriteBmpFile(const std::string& path, const Canvas& canvas) {
    const std::vector<uint8_t> bytes = EncodeBmp(canvas);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closes the file in every case; either a short write or a failed close gives false.
    return std::fclose(f) == 0 && ok;
}

std::optional<Canvas> ReadBmpFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return DecodeBmp(bytes);
}

}  // namespace practice
