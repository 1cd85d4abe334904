// Writes the program's icons:
//   make_icons RESDIR   -> RESDIR/icons/128.ico (the application: marbles on a track and a reticle;
//                                                16, 32 and 48 pixels in 32-bit colour with alpha)
//                          RESDIR/icons/133.ico (play: a red triangle pointing right)
//                          RESDIR/icons/134.ico (browse: an open yellow folder)
// The options dialog's two button icons are 16 x 16 in the 16 standard colours, drawn here as
// text, one character per pixel. The output is the same byte for byte on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "res/resource.h"

namespace {

// The 16 standard colours (red, green, blue) in their usual order.
constexpr uint8_t kPalette[16][3] = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
                                     {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
                                     {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// '.' is transparent; the letters pick palette entries.
int ColourOf(char c) {
    switch (c) {
        case 'K':
            return 0;  // black outline
        case 'M':
            return 1;  // maroon shade
        case 'O':
            return 3;  // olive: the folder's back
        case 'R':
            return 9;  // red
        case 'Y':
            return 11;  // yellow
        case 'W':
            return 15;  // white light
        default:
            return -1;
    }
}

constexpr const char* kPlay[16] = {
    "................", "................", "...KK...........", "...KRKK.........", "...KWRRKK.......", "...KWRRRRKK.....",
    "...KWRRRRRRKK...", "...KWRRRRRRRRK..", "...KRRRRRRRRMK..", "...KRRRRRRMKK...", "...KRRRRMKK.....", "...KRRMKK.......",
    "...KMKK.........", "...KK...........", "................", "................",
};

constexpr const char* kFolder[16] = {
    "................", "................", "................", ".KKKK...........", "KOOOOK..........", "KOOOOKKKKKKK....",
    "KOOOOOOOOOOK....", "KOOOKKKKKKKKKKK.", "KOOKYYYYYYYYYYK.", "KOKYYYYYYYYYYK..", "KOKYYYYYYYYYYK..", "KKYYYYYYYYYYK...",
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

// The application icon: coloured marbles running along a curved track, and a red aiming reticle.
// Each size has its own layout, the 16-pixel one simplified so that it stays legible. Every pixel is sampled kGrid x kGrid times
// in integer units of 1/kUnit pixel, so the anti-aliased result is the same on every machine; floating point is used only to
// place the layout's points, and is rounded to units before any sampling.
constexpr int kUnit = 32;  // units per pixel; samples sit at odd units
constexpr int kGrid = 16;  // samples per pixel along each axis

struct Rgb {
    int r, g, b;
};

// A premultiplied colour, channels 0..255 (r, g, b never above a).
struct Px {
    int r = 0, g = 0, b = 0, a = 0;
};

Px Opaque(Rgb c) {
    return {c.r, c.g, c.b, 255};
}
Px WithAlpha(Rgb c, int a) {
    return {(c.r * a + 127) / 255, (c.g * a + 127) / 255, (c.b * a + 127) / 255, a};
}

// Source over destination.
Px Over(Px src, Px dst) {
    const int keep = 255 - src.a;
    return {src.r + (dst.r * keep + 127) / 255, src.g + (dst.g * keep + 127) / 255, src.b + (dst.b * keep + 127) / 255,
            src.a + (dst.a * keep + 127) / 255};
}

// Colour c scaled by f / 256, each channel capped at 255.
Rgb Scale(Rgb c, int f) {
    auto ch = [f](int v) { return std::min(255, v * f / 256); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}
// From a to b by t / 256.
Rgb Mix(Rgb a, Rgb b, int t) {
    t = std::clamp(t, 0, 256);
    return {a.r + (b.r - a.r) * t / 256, a.g + (b.g - a.g) * t / 256, a.b + (b.b - a.b) * t / 256};
}

int64_t ISqrt(int64_t v) {
    if (v <= 0) return 0;
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

int Units(double pixels) {
    return static_cast<int>(std::lround(pixels * kUnit));
}

// Sine and cosine of whole degrees from their series, so the layout does not rest on the C
// library's rounding.
double SinDeg(int degrees) {
    degrees = ((degrees % 360) + 360) % 360;
    const double x = degrees * (3.14159265358979323846 / 180.0) - 3.14159265358979323846;
    double term = x, sum = x;
    for (int n = 1; n < 14; ++n) {
        term = -term * x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return -sum;  // sin(x + pi) = -sin(x)
}
double CosDeg(int degrees) {
    return SinDeg(degrees + 90);
}

struct Point {
    int x, y;  // units
};

// The point at an angle (degrees clockwise from the right; screen y points down) on a circle.
Point OnCircle(Point centre, int radius, int degrees) {
    return {centre.x + static_cast<int>(std::lround(radius * CosDeg(degrees))),
            centre.y + static_cast<int>(std::lround(radius * SinDeg(degrees)))};
}

int64_t Dist2(Point a, Point b) {
    const int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

struct Marble {
    int angle;  // degrees along the track's centre line
    Rgb colour;
};

// Lengths in pixels, angles in degrees clockwise from the right (screen y points down).
struct TrackLayout {
    double x, y, radius;  // the circle of the centre line
    double halfWidth;
    int from, to;  // the hole, if any, is at `to`
    bool hole;
};
struct ReticleLayout {
    double x, y;
    double ringRadius;  // 0: no ring
    double tickFrom, tickLength, stroke, dotRadius;
    int halo;  // opacity of the dark edge
};
struct AppIconLayout {
    int size;
    TrackLayout track;
    double marbleRadius;
    std::vector<Marble> marbles;
    double outline;  // width of the dark edges
    ReticleLayout reticle;
    const char* const* pixelReticle;  // if set, drawn at the top left in place of `reticle`
};

// The 16-pixel reticle: 'R' red, '.' left as painted.
constexpr const char* kSmallReticle[] = {
    "....R....", "...RRR...", "..R...R..", ".R.....R.", "RR..R..RR", ".R.....R.", "..R...R..", "...RRR...", "....R....", nullptr,
};

constexpr Rgb kReticleRed{236, 34, 30};
constexpr Rgb kRed{222, 38, 34}, kYellow{250, 204, 32}, kGreen{46, 176, 58}, kBlue{36, 104, 226}, kPurple{152, 60, 206};

const AppIconLayout kAppIconLayouts[] = {
    // 16 pixels: three marbles on an arc round the reticle in the upper left corner, which is drawn
    // pixel by pixel because a thin anti-aliased ring blurs at this size.
    {16, {2, 2, 11, 2.6, 10, 80, false}, 3.0, {{10, kRed}, {45, kYellow}, {80, kBlue}}, 0.6, {}, kSmallReticle},
    // 32 and 48 pixels: the chain runs round the reticle into the hole at the upper left.
    {32,
     {16, 16, 11, 4.2, -5, 235, true},
     3.8,
     {{-5, kRed}, {35, kYellow}, {75, kGreen}, {115, kBlue}, {155, kPurple}},
     0.9,
     {16, 16, 4, 4, 2, 1.3, 1, 200},
     nullptr},
    {48,
     {24, 24, 16.5, 6, -10, 240, true},
     5.6,
     {{-10, kBlue}, {30, kRed}, {70, kYellow}, {110, kGreen}, {150, kBlue}, {190, kPurple}},
     1.1,
     {24, 24, 6, 6, 3, 1.7, 1.3, 200},
     nullptr},
};

class AppIconPainter {
public:
    explicit AppIconPainter(const AppIconLayout& l)
        : l_(l),
          centre_{Units(l.track.x), Units(l.track.y)},
          trackR_(Units(l.track.radius)),
          halfW_(Units(l.track.halfWidth)),
          from_(OnCircle({0, 0}, 4096, l.track.from)),
          to_(OnCircle({0, 0}, 4096, l.track.to)),
          start_(OnCircle(centre_, trackR_, l.track.from)),
          hole_(OnCircle(centre_, trackR_, l.track.to)),
          marbleR_(Units(l.marbleRadius)),
          reticle_{Units(l.reticle.x), Units(l.reticle.y)},
          ringR_(Units(l.reticle.ringRadius)),
          tickFrom_(Units(l.reticle.tickFrom)),
          tick_(Units(l.reticle.tickLength)),
          stroke_(Units(l.reticle.stroke)),
          dotR_(Units(l.reticle.dotRadius)),
          outline_(Units(l.outline)) {
        for (const Marble& m : l.marbles) marbles_.push_back({OnCircle(centre_, trackR_, m.angle), m.colour});
    }

    // The colour of one sample, bottom layer first.
    Px Sample(Point p) const {
        Px px = Track(p);
        px = Over(Hole(p), px);
        for (const auto& m : marbles_) px = Over(MarbleAt(p, m.first, m.second), px);
        if (l_.pixelReticle) return px;
        px = Over(Reticle(p, outline_ * 3 / 4, WithAlpha({24, 8, 8}, l_.reticle.halo)), px);
        return Over(Reticle(p, 0, Opaque(kReticleRed)), px);
    }

private:
    static int64_t Cross(Point a, Point b) { return int64_t{a.x} * b.y - int64_t{a.y} * b.x; }

    // Whether a direction from the centre lies on the track's arc (clockwise from `from` to `to`);
    // an arc longer than half a turn is the complement of its gap.
    bool OnArc(Point d) const {
        if (l_.track.to - l_.track.from > 180) return !(Cross(to_, d) > 0 && Cross(d, from_) > 0);
        return Cross(from_, d) >= 0 && Cross(d, to_) >= 0;
    }

    // The groove: dark edges, light rails, a darker channel in the middle; round at both ends.
    Px Track(Point p) const {
        const Point d{p.x - centre_.x, p.y - centre_.y};
        int64_t off;  // distance from the centre line
        if (OnArc(d))
            off = std::abs(ISqrt(int64_t{d.x} * d.x + int64_t{d.y} * d.y) - trackR_);
        else
            off = std::min(ISqrt(Dist2(p, start_)), ISqrt(Dist2(p, hole_)));
        if (off >= halfW_) return {};
        if (off >= halfW_ - outline_) return Opaque({58, 40, 26});
        const int t = static_cast<int>(off * 256 / (halfW_ - outline_));
        constexpr Rgb kChannel{96, 70, 46}, kRail{226, 192, 136};
        if (t < 150) return Opaque(Mix(kChannel, Scale(kChannel, 300), t * 256 / 150));
        return Opaque(Mix(kRail, Scale(kRail, 200), (t - 150) * 256 / 106));
    }

    // The hole the chain runs into, at the track's end.
    Px Hole(Point p) const {
        if (!l_.track.hole) return {};
        const int r = halfW_ - outline_ / 2;
        const int64_t d2 = Dist2(p, hole_);
        if (d2 >= int64_t{r} * r) return {};
        const int t = static_cast<int>(ISqrt(d2) * 256 / r);
        return Opaque(Mix({8, 6, 4}, {40, 30, 22}, t));
    }

    // A shaded ball lit from the upper left, with a white highlight and a dark rim.
    Px MarbleAt(Point p, Point c, Rgb colour) const {
        const int64_t dx = p.x - c.x, dy = p.y - c.y, d2 = dx * dx + dy * dy, r = marbleR_;
        if (d2 >= r * r) return {};
        const int64_t nz = ISqrt(r * r - d2);
        // Light from (-45, -55, 70) / 100.
        const int64_t lit = std::max<int64_t>(0, (-45 * dx - 55 * dy + 70 * nz) * 256 / (100 * r));
        Rgb c2 = Scale(colour, static_cast<int>(96 + lit * 190 / 256));
        // Highlight: a round spot towards the light, fading out from its middle.
        const int64_t hx = dx + r * 36 / 100, hy = dy + r * 40 / 100, hr = r * 34 / 100;
        const int64_t h2 = hx * hx + hy * hy;
        if (h2 < hr * hr) c2 = Mix(c2, {255, 255, 255}, static_cast<int>(256 - h2 * 256 / (hr * hr)));
        if (d2 > (r - outline_) * (r - outline_)) c2 = Scale(colour, 90);
        return Opaque(c2);
    }

    // The reticle: a ring (or none), four ticks outside it and a dot in the middle, grown by `grow`.
    Px Reticle(Point p, int grow, Px colour) const {
        const int64_t dx = std::abs(p.x - reticle_.x), dy = std::abs(p.y - reticle_.y), d = ISqrt(dx * dx + dy * dy);
        const int64_t half = stroke_ / 2 + grow;
        const bool ring = ringR_ > 0 && std::abs(d - ringR_) < half;
        const int64_t tickMid = tickFrom_ + tick_ / 2, tickHalf = tick_ / 2 + grow;
        const bool tick = (dy < half && std::abs(dx - tickMid) < tickHalf) || (dx < half && std::abs(dy - tickMid) < tickHalf);
        const bool dot = d < dotR_ + grow;
        return ring || tick || dot ? colour : Px{};
    }

    const AppIconLayout& l_;
    Point centre_;
    int trackR_, halfW_;
    Point from_, to_, start_, hole_;
    int marbleR_;
    std::vector<std::pair<Point, Rgb>> marbles_;
    Point reticle_;
    int ringR_, tickFrom_, tick_, stroke_, dotR_, outline_;
};

// One size of the icon as rows of straight (not premultiplied) blue, green, red, alpha, top row
// first.
std::vector<uint8_t> PaintAppIcon(const AppIconLayout& layout) {
    const AppIconPainter painter(layout);
    std::vector<uint8_t> bgra;
    for (int y = 0; y < layout.size; ++y)
        for (int x = 0; x < layout.size; ++x) {
            int64_t r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx) {
                    const Px s = painter.Sample({x * kUnit + 2 * sx + 1, y * kUnit + 2 * sy + 1});
                    r += s.r, g += s.g, b += s.b, a += s.a;
                }
            // Premultiplied sums back to straight colour, rounded.
            auto straight = [a](int64_t v) {
                return a == 0 ? 0 : static_cast<int>(std::min<int64_t>(255, (v * 255 + a / 2) / a));
            };
            bgra.push_back(static_cast<uint8_t>(straight(b)));
            bgra.push_back(static_cast<uint8_t>(straight(g)));
            bgra.push_back(static_cast<uint8_t>(straight(r)));
            bgra.push_back(static_cast<uint8_t>((a + kGrid * kGrid / 2) / (kGrid * kGrid)));
        }
    if (layout.pixelReticle)
        for (int y = 0; layout.pixelReticle[y]; ++y)
            for (int x = 0; layout.pixelReticle[y][x]; ++x)
                if (layout.pixelReticle[y][x] == 'R') {
                    uint8_t* px = &bgra[(y * layout.size + x) * 4];
                    px[0] = kReticleRed.b, px[1] = kReticleRed.g, px[2] = kReticleRed.r, px[3] = 255;
                }
    return bgra;
}

// An .ico file with one 32-bit image per size: the header, the directory, then each image as a
// bitmap info header of double height, the colour rows with alpha and the AND mask rows (both
// bottom-up; mask rows padded to 4 bytes). The mask marks only the fully transparent pixels, whose
// colour is black, so drawing without alpha still shows the picture with hard edges.
std::vector<uint8_t> MakeAppIcon() {
    std::vector<uint8_t> out, images;
    constexpr int kCount = sizeof(kAppIconLayouts) / sizeof(kAppIconLayouts[0]);
    Put16(out, 0), Put16(out, 1), Put16(out, kCount);
    int offset = 6 + 16 * kCount;
    for (const AppIconLayout& layout : kAppIconLayouts) {
        const int n = layout.size, maskRow = (n + 31) / 32 * 4;
        const std::vector<uint8_t> bgra = PaintAppIcon(layout);
        const int bytes = 40 + n * n * 4 + maskRow * n;
        out.push_back(static_cast<uint8_t>(n)), out.push_back(static_cast<uint8_t>(n)), out.push_back(0), out.push_back(0);
        Put16(out, 1), Put16(out, 32), Put32(out, bytes), Put32(out, offset);
        offset += bytes;
        Put32(images, 40), Put32(images, n), Put32(images, 2 * n), Put16(images, 1), Put16(images, 32);
        Put32(images, 0), Put32(images, n * n * 4 + maskRow * n), Put32(images, 0), Put32(images, 0), Put32(images, 0);
        Put32(images, 0);
        for (int y = n - 1; y >= 0; --y) images.insert(images.end(), bgra.begin() + y * n * 4, bgra.begin() + (y + 1) * n * 4);
        for (int y = n - 1; y >= 0; --y) {
            std::vector<uint8_t> row(maskRow, 0);
            for (int x = 0; x < n; ++x)
                if (bgra[(y * n + x) * 4 + 3] == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            images.insert(images.end(), row.begin(), row.end());
        }
    }
    out.insert(out.end(), images.begin(), images.end());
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
        !Write(dir + std::to_string(IDI_BROWSE) + ".ico", MakeIcon(kFolder)) ||
        !Write(dir + std::to_string(IDI_MAIN) + ".ico", MakeAppIcon())) {
        std::fprintf(stderr, "make_icons: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
