#include "tools/board/bmpio.h"

#include <cstdio>
#include <cstdlib>

namespace practice {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

}  // namespace

std::vector<uint8_t> EncodeBmp(const Canvas& c) {
    const uint32_t stride = static_cast<uint32_t>((c.Width() * 3 + 3) / 4 * 4);
    const uint32_t imageSize = stride * static_cast<uint32_t>(c.Height());
    std::vector<uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageSize);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(c.Width()));
    Put32(out, static_cast<uint32_t>(c.Height()));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 3780);
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = c.Height() - 1; y >= 0; --y) {
        const uint8_t* row = c.Bytes() + static_cast<size_t>(y) * c.Stride();
        out.insert(out.end(), row, row + stride);
    }
    return out;
}

std::optional<Canvas> DecodeBmp(const std::vector<uint8_t>& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    const uint32_t offset = Get32(b, 10);
    const int32_t width = static_cast<int32_t>(Get32(b, 18));
    const int32_t height = static_cast<int32_t>(Get32(b, 22));
    if (Get16(b, 28) != 24 || Get32(b, 30) != 0 || width <= 0 || height == 0 || width > 16384 || std::abs(height) > 16384)
        return std::nullopt;
    const int rows = std::abs(height);
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    if (offset > b.size() || b.size() - offset < stride * rows) return std::nullopt;
    Canvas c(width, rows);
    for (int y = 0; y < rows; ++y) {
        const size_t fileRow = height > 0 ? static_cast<size_t>(rows - 1 - y) : static_cast<size_t>(y);
        const uint8_t* p = b.data() + offset + fileRow * stride;
        for (int x = 0; x < width; ++x) c.Set(x, y, {p[3 * x + 2], p[3 * x + 1], p[3 * x]});
    }
    return c;
}

bool WriteBmpFile(const std::string& path, const Canvas& canvas) {
    const std::vector<uint8_t> bytes = EncodeBmp(canvas);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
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
