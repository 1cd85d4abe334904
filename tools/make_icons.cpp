// Writes the options dialog's two button icons, 16 x 16 in the 16 standard colours:
//   make_icons RESDIR   -> RESDIR/icons/133.ico (play: a red triangle pointing right)
//                          RESDIR/icons/134.ico (browse: an open yellow folder)
// Deterministic: the pictures are drawn here as text, one character per pixel.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "res/resource.h"

namespace {

// The 16 standard colours (red, green, blue) in their usual order.
constexpr uint8_t kPalette[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                     {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// '.' is transparent; the letters pick palette entries.
int ColourOf(char c) {
    switch (c) {
        case 'K': return 0;   // black outline
        case 'M': return 1;   // maroon shade
        case 'O': return 3;   // olive: the folder's back
        case 'R': return 9;   // red
        case 'Y': return 11;  // yellow
        case 'W': return 15;  // white light
        default: return -1;
    }
}

constexpr const char* kPlay[16] = {
    "................", "................", "...KK...........", "...KRKK.........",
    "...KWRRKK.......", "...KWRRRRKK.....", "...KWRRRRRRKK...", "...KWRRRRRRRRK..",
    "...KRRRRRRRRMK..", "...KRRRRRRMKK...", "...KRRRRMKK.....", "...KRRMKK.......",
    "...KMKK.........", "...KK...........", "................", "................",
};

constexpr const char* kFolder[16] = {
    "................", "................", "................", ".KKKK...........",
    "KOOOOK..........", "KOOOOKKKKKKK....", "KOOOOOOOOOOK....", "KOOOKKKKKKKKKKK.",
    "KOOKYYYYYYYYYYK.", "KOKYYYYYYYYYYK..", "KOKYYYYYYYYYYK..", "KKYYYYYYYYYYK...",
    "KKYYYYYYYYYYK...", "KKKKKKKKKKKK....", "................", "................",
};

void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, int v) {
    Put16(out, v & 0xffff);
    Put16(out, (v >> 16) & 0xffff);
}

// An .ico file with one 4-bit image: the header, one directory entry, then the image as a
// bitmap info header of double height, the palette, the colour rows and the mask rows (both
// bottom-up, each row padded to 4 bytes; a set mask bit is transparent).
std::vector<uint8_t> MakeIcon(const char* const (&rows)[16]) {
    constexpr int kSize = 16, kColourRow = 8, kMaskRow = 4;
    constexpr int kImageBytes = 40 + 16 * 4 + kColourRow * kSize + kMaskRow * kSize;
    std::vector<uint8_t> out;
    Put16(out, 0), Put16(out, 1), Put16(out, 1);
    out.push_back(kSize), out.push_back(kSize), out.push_back(16), out.push_back(0);
    Put16(out, 1), Put16(out, 4), Put32(out, kImageBytes), Put32(out, 22);
    Put32(out, 40), Put32(out, kSize), Put32(out, 2 * kSize), Put16(out, 1), Put16(out, 4);
    Put32(out, 0), Put32(out, kColourRow * kSize + kMaskRow * kSize), Put32(out, 0), Put32(out, 0), Put32(out, 16), Put32(out, 0);
    for (const auto& c : kPalette) out.push_back(c[2]), out.push_back(c[1]), out.push_back(c[0]), out.push_back(0);
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 2) {
            const int a = ColourOf(rows[y][x]), b = ColourOf(rows[y][x + 1]);
            out.push_back(static_cast<uint8_t>(((a < 0 ? 0 : a) << 4) | (b < 0 ? 0 : b)));
        }
    for (int y = kSize - 1; y >= 0; --y) {
        int bits = 0;
        for (int x = 0; x < kSize; ++x)
            if (ColourOf(rows[y][x]) < 0) bits |= 0x8000 >> x;
        out.push_back(static_cast<uint8_t>(bits >> 8)), out.push_back(static_cast<uint8_t>(bits & 0xff));
        out.push_back(0), out.push_back(0);
    }
    return out;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons RESDIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/icons/";
    if (!Write(dir + std::to_string(IDI_TEST_SOUND) + ".ico", MakeIcon(kPlay)) ||
        !Write(dir + std::to_string(IDI_BROWSE) + ".ico", MakeIcon(kFolder))) {
        std::fprintf(stderr, "make_icons: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
