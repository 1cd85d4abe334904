#include "screen/match.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

// SSE2 is there on every x86-64 and, with -msse2, on the 32-bit build; elsewhere the plain loop
// serves (defining TARVO_MATCH_SSE2 as 0 picks it anywhere, to test it).
#ifndef TARVO_MATCH_SSE2
#if defined(__SSE2__) || defined(_M_X64)
#define TARVO_MATCH_SSE2 1
#else
#define TARVO_MATCH_SSE2 0
#endif
#endif
#if TARVO_MATCH_SSE2
#include <emmintrin.h>
#endif

int32_t MatchTolerance = 0;

namespace {

// 24-bit pixels with row 0 at the top. Palette images are expanded once into `storage`, so one scan
// serves both kinds; their pixels then fit only when equal, which is tolerance 0.
struct Rows {
    const uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;  // bytes from a row to the one below it; negative for bottom-up blocks
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> storage;
};

void ViewOf(const CxImage& image, Rows* rows) {
    if (!image.IsValid() || image.GetWidth() == 0 || image.GetHeight() == 0) return;
    rows->width = static_cast<int32_t>(image.GetWidth());
    rows->height = static_cast<int32_t>(image.GetHeight());
    if (!image.IsIndexed()) {
        rows->top = image.GetBits(image.GetHeight() - 1);
        rows->stride = -static_cast<std::ptrdiff_t>(image.GetEffWidth());
        return;
    }
    rows->storage.resize(size_t(rows->width) * size_t(rows->height) * 3);
    uint8_t* out = rows->storage.data();
    for (int32_t y = 0; y < rows->height; ++y) {
        for (int32_t x = 0; x < rows->width; ++x) {
            const CxRgbQuad c = image.GetPixelColor(x, rows->height - 1 - y, true);
            *out++ = c.rgbBlue;
            *out++ = c.rgbGreen;
            *out++ = c.rgbRed;
        }
    }
    rows->top = rows->storage.data();
    rows->stride = std::ptrdiff_t{rows->width} * 3;
}

// The byte range a template colour accepts in each of blue, green and red: v fits when
// uint8_t(v - lo) <= span.
struct Box {
    uint8_t lo[3];
    uint8_t span[3];
};

inline bool Fits(const uint8_t* p, const Box& b) {
    return (static_cast<uint8_t>(p[0] - b.lo[0]) <= b.span[0]) & (static_cast<uint8_t>(p[1] - b.lo[1]) <= b.span[1]) &
           (static_cast<uint8_t>(p[2] - b.lo[2]) <= b.span[2]);
}

// One bit per position, or per area pixel; the lowest bit is the leftmost.
using Bits = uint64_t;
constexpr int32_t kBlock = 64;
constexpr Bits kAll = ~Bits{0};

#if TARVO_MATCH_SSE2
// Bit p is bit 3p of x, for p < 16.
inline uint32_t EveryThirdBit(uint64_t x) {
    x &= 0x1249249249249249ull;
    x = (x ^ (x >> 2)) & 0x10c30c30c30c30c3ull;
    x = (x ^ (x >> 4)) & 0x100f00f00f00f00full;
    x = (x ^ (x >> 8)) & 0x001f0000ff0000ffull;
    x = (x ^ (x >> 16)) & 0x001f00000000ffffull;
    x = (x ^ (x >> 32)) & 0x00000000001fffffull;
    return static_cast<uint32_t>(x);
}

// A box's bounds repeated over 48 bytes, as 16 pixels lie in a row.
struct WideBox {
    uint8_t lo[48];
    uint8_t span[48];
};

// Bit i is set when pixel i of the 16 from `p` misses the box.
inline uint32_t Misses16(const uint8_t* p, const WideBox& box) {
    uint64_t fits = 0;
    for (int i = 0; i < 3; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(box.lo + 16 * i));
        const __m128i span = _mm_loadu_si128(reinterpret_cast<const __m128i*>(box.span + 16 * i));
        const __m128i d = _mm_sub_epi8(v, lo);
        const __m128i fit = _mm_cmpeq_epi8(_mm_max_epu8(d, span), span);
        fits |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(fit))} << (16 * i);
    }
    fits &= (fits >> 1) & (fits >> 2);  // bit 3p: all three bytes of pixel p fit
    return ~EveryThirdBit(fits) & 0xFFFFu;
}
#endif

// bit x = some pixel of x .. x + length - 1 misses, from the 128 bits (low, high) of single misses;
// length 1 to 64.
inline Bits Spread(Bits low, Bits high, int32_t length) {
    int32_t span = 1;
    for (; span * 2 <= length; span *= 2) {
        low |= (low >> span) | (high << (kBlock - span));
        high |= high >> span;
    }
    const int32_t rest = length - span;
    if (rest > 0) low |= (low >> rest) | (high << (kBlock - rest));
    return low;
}

// What one comparison asks: does a position's run of `length` template pixels of one colour miss
// anywhere (or, length 1, does the pixel miss).
struct Feature {
    uint32_t colour;
    int32_t length;
    Box box;
#if TARVO_MATCH_SSE2
    WideBox wide;
#endif
    int32_t pixels = 0;  // template pixels it compares, over all its checks
    // Where its misses are kept in the pool, once first asked for; kNotKept for a feature that works
    // them out at each use.
    std::ptrdiff_t kept = kNotPlaced;
    static constexpr std::ptrdiff_t kNotPlaced = -1;
    static constexpr std::ptrdiff_t kNotKept = -2;
};

// One check: a feature at template column j of row k.
struct Check {
    int32_t feature;
    int32_t j, k;
};

// A kept word of misses (64 area columns) and the area row it was made for.
struct Slot {
    Bits bits;
    int32_t row;
};

// The template as a list of checks, and the area's misses of each feature, 64 positions at a time.
// A feature's misses are kept by area word for the last rows that positions still to come can
// reach (a ring of rows), so that a word is worked out once however many checks and positions read it.
class Comparer {
public:
    Comparer(const Rows& area, const Rows& templ, int32_t tolerance, bool runs) : area_(area) {
        const std::vector<int32_t> order = ComparisonOrder(templ.top, templ.stride, templ.width, templ.height);
        const int32_t w = templ.width;
        auto colourAt = [&](int32_t index) {
            const uint8_t* p = templ.top + (index / w) * templ.stride + 3 * (index % w);
            return p[0] | (p[1] << 8) | (uint32_t{p[2]} << 16);
        };
        // Checks in the comparison order, each with the key of its feature for now: colour << 8 | length.
        std::vector<uint64_t> keys;
        std::vector<char> covered(order.size(), 0);
        for (int32_t index : order) {
            if (covered[size_t(index)]) continue;
            const uint32_t colour = colourAt(index);
            // A run of equal pixels in the row is one check when every pixel must fit: any miss in it
            // fails the position, and the spread of single misses tells that for 64 positions at once.
            int32_t first = index, last = index;
            const int32_t rowStart = index - index % w;
            if (runs) {
                while (first > rowStart && colourAt(first - 1) == colour) --first;
                while (last + 1 < rowStart + w && colourAt(last + 1) == colour) ++last;
            }
            for (int32_t from = first; from <= last; from += kBlock) {
                const int32_t length = std::min(kBlock, last - from + 1);
                keys.push_back(uint64_t{colour} << 8 | uint32_t(length));
                checks_.push_back({0, from - rowStart, index / w});
            }
            for (int32_t i = first; i <= last; ++i) covered[size_t(i)] = 1;
        }
        std::vector<uint64_t> distinct = keys;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        features_.resize(distinct.size());
        for (size_t i = 0; i < distinct.size(); ++i) Describe(features_[i], distinct[i], tolerance);
        for (size_t i = 0; i < checks_.size(); ++i) {
            Check& check = checks_[i];
            check.feature = int32_t(std::lower_bound(distinct.begin(), distinct.end(), keys[i]) - distinct.begin());
            features_[size_t(check.feature)].pixels += int32_t(keys[i] & 0xFF);
        }

        wordsPerRow_ = area.width / kBlock + 2;  // a word past the last column's keeps every read inside
        int32_t ring = 1;
        while (ring < templ.height) ring *= 2;
        ringMask_ = ring - 1;
        slotsPerFeature_ = std::ptrdiff_t{ring} * wordsPerRow_;
        // The features that compare the most pixels keep their misses, within a memory budget; the
        // rest work theirs out at each use.
        std::vector<size_t> byPixels(features_.size());
        for (size_t i = 0; i < byPixels.size(); ++i) byPixels[i] = i;
        std::stable_sort(byPixels.begin(), byPixels.end(),
                         [&](size_t a, size_t b) { return features_[a].pixels > features_[b].pixels; });
        const std::ptrdiff_t most = std::ptrdiff_t{8 << 20} / std::ptrdiff_t{sizeof(Slot)};
        std::ptrdiff_t kept = 0;
        for (size_t i : byPixels) {
            if (kept + slotsPerFeature_ > most)
                features_[i].kept = Feature::kNotKept;
            else
                kept += slotsPerFeature_;
        }
        // Uninitialised: each feature marks its rows empty when it first keeps something.
        pool_.reset(new Slot[size_t(kept)]);
    }

    const std::vector<Check>& Checks() const { return checks_; }

    // Bit i: the position (x0 + i, y) fails the check.
    Bits Misses(const Check& check, int32_t y, int32_t x0) {
        Feature& f = features_[size_t(check.feature)];
        const int32_t row = y + check.k, column = x0 + check.j;
        if (f.kept == Feature::kNotKept) return Make(f, row, column);
        const int32_t word = column / kBlock, shift = column % kBlock;
        const Bits low = Word(f, row, word);
        if (shift == 0) return low;
        return (low >> shift) | (Word(f, row, word + 1) << (kBlock - shift));
    }

private:
    static void Describe(Feature& f, uint64_t key, int32_t tolerance) {
        f.colour = uint32_t(key >> 8);
        f.length = int32_t(key & 0xFF);
        for (int c = 0; c < 3; ++c) {
            const int32_t v = (f.colour >> (8 * c)) & 0xFF;
            const int32_t lo = std::max(0, v - tolerance);
            const int32_t hi = std::min(255, v + tolerance);
            f.box.lo[c] = static_cast<uint8_t>(lo);
            f.box.span[c] = static_cast<uint8_t>(hi - lo);
        }
#if TARVO_MATCH_SSE2
        std::memcpy(f.wide.lo, f.box.lo, 3);
        std::memcpy(f.wide.span, f.box.span, 3);
        for (size_t done = 3; done < 48; done *= 2) {
            std::memcpy(f.wide.lo + done, f.wide.lo, done);
            std::memcpy(f.wide.span + done, f.wide.span, done);
        }
#endif
    }

    // Bit i: area pixel (column + i, row) misses the feature's colour; none past the last column.
    Bits Singles(const Feature& f, int32_t row, int32_t column) const {
        const uint8_t* p = area_.top + row * area_.stride;
        const int32_t end = std::min(column + kBlock, area_.width);
        Bits out = 0;
        int32_t x = column;
#if TARVO_MATCH_SSE2
        for (; x + 16 <= end; x += 16) out |= Bits{Misses16(p + 3 * x, f.wide)} << (x - column);
#endif
        for (; x < end; ++x) out |= Bits{!Fits(p + 3 * x, f.box)} << (x - column);
        return out;
    }

    // Bit i: the run that starts at area pixel (column + i, row) misses somewhere.
    Bits Make(const Feature& f, int32_t row, int32_t column) const {
        const Bits low = Singles(f, row, column);
        if (f.length == 1) return low;
        return Spread(low, Singles(f, row, column + kBlock), f.length);
    }

    Bits Word(Feature& f, int32_t row, int32_t word) {
        if (f.kept == Feature::kNotPlaced) {
            f.kept = placed_;
            placed_ += slotsPerFeature_;
            for (std::ptrdiff_t i = 0; i < slotsPerFeature_; ++i) pool_[size_t(f.kept + i)].row = -1;
        }
        Slot& slot = pool_[size_t(f.kept + std::ptrdiff_t{row & ringMask_} * wordsPerRow_ + word)];
        if (slot.row != row) {
            slot.bits = Make(f, row, word * kBlock);
            slot.row = row;
        }
        return slot.bits;
    }

    const Rows& area_;
    std::vector<Feature> features_;
    std::vector<Check> checks_;
    int32_t wordsPerRow_ = 0;
    int32_t ringMask_ = 0;
    std::ptrdiff_t slotsPerFeature_ = 0;
    std::unique_ptr<Slot[]> pool_;
    std::ptrdiff_t placed_ = 0;  // slots of the pool handed out
};

// First position at which at most `allowed` template pixels miss; allowed 0 asks for all to fit.
// Positions are decided 64 at a time, one bit each: a check's misses come as one word, so a block
// costs a few operations per check whatever the picture, and the block ends once every position in
// it has failed. The misses of a share-of-misses search are counted in bit-sliced counters.
bool Scan(const Rows& area, const Rows& templ, int32_t tolerance, int32_t allowed, Point* topLeft) {
    // A negative tolerance fits no pixel: only a template that may miss everywhere can match.
    const int64_t pixels = int64_t{templ.width} * templ.height;
    if (allowed < 0) return false;
    if (tolerance < 0 && allowed < pixels) return false;
    if (allowed >= pixels) {
        *topLeft = {0, 0};
        return true;
    }
    // Beyond 255 every byte fits already.
    Comparer comparer(area, templ, std::clamp(tolerance, 0, 255), allowed == 0);
    const std::vector<Check>& checks = comparer.Checks();
    const int32_t lastX = area.width - templ.width;
    const int32_t lastY = area.height - templ.height;

    // Each position's counter starts at 2^planes - 1 - allowed, so that it carries out of its top
    // plane at the miss that is one too many.
    const int planes = std::bit_width(static_cast<uint32_t>(allowed));
    const uint64_t start = (uint64_t{1} << planes) - 1 - static_cast<uint64_t>(allowed);
    Bits count[32];
    for (int32_t y = 0; y <= lastY; ++y) {
        for (int32_t x0 = 0; x0 <= lastX; x0 += kBlock) {
            Bits failed = lastX - x0 < kBlock - 1 ? kAll << (lastX - x0 + 1) : 0;  // past the last position
            for (int p = 0; p < planes; ++p) count[p] = (start >> p) & 1 ? kAll : 0;
            for (const Check& check : checks) {
                Bits carry = comparer.Misses(check, y, x0) & ~failed;
                for (int p = 0; carry && p < planes; ++p) {
                    const Bits both = count[p] & carry;
                    count[p] ^= carry;
                    carry = both;
                }
                failed |= carry;
                if (failed == kAll) break;
            }
            if (failed != kAll) {
                *topLeft = {x0 + std::countr_zero(~failed), y};
                return true;
            }
        }
    }
    return false;
}

bool Match(const CxImage& area, const CxImage& templ, int32_t tolerance, bool tolerant, int32_t percent, Point* centre) {
    Rows a, t;
    ViewOf(area, &a);
    ViewOf(templ, &t);
    if (!a.top || !t.top) return false;
    if (t.width > a.width || t.height > a.height) return false;
    int32_t allowed = 0;
    if (area.IsIndexed() || templ.IsIndexed()) {
        tolerance = 0;
    } else if (tolerant) {
        allowed = ToleratedMisses(percent, int64_t{t.width} * t.height);
    }
    Point topLeft;
    if (!Scan(a, t, tolerance, allowed, &topLeft)) return false;
    if (centre) *centre = {topLeft.x + t.width / 2, topLeft.y + t.height / 2};
    return true;
}

int32_t Chebyshev(uint32_t a, uint32_t b) {
    int32_t d = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFF);
        const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFF);
        d = std::max(d, std::abs(ca - cb));
    }
    return d;
}

}  // namespace

bool MatchImage(const CxImage& area, const CxImage& templ, int32_t tolerance, Point* centre) {
    return Match(area, templ, tolerance, false, 0, centre);
}

bool MatchImageTolerant(const CxImage& area, const CxImage& templ, int32_t tolerance, int32_t percent, Point* centre) {
    return Match(area, templ, tolerance, true, percent, centre);
}

int32_t ToleratedMisses(int32_t percent, int64_t pixels) {
    const float limit = static_cast<float>(percent / 100.0 * static_cast<double>(pixels));
    if (!(limit > static_cast<float>(INT32_MIN))) return INT32_MIN;
    if (!(limit < static_cast<float>(INT32_MAX))) return INT32_MAX;
    return static_cast<int32_t>(limit);
}

std::vector<int32_t> ComparisonOrder(const uint8_t* topRow, std::ptrdiff_t stride, int32_t width, int32_t height) {
    const int32_t n = width * height;
    if (n <= 0) return {};
    const size_t count = static_cast<size_t>(n);
    // One plain array per quantity, so that the passes below run on vectors.
    std::vector<uint32_t> colour(count);
    std::vector<int32_t> blue(count), green(count), red(count), xs(count), ys(count);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = topRow + y * stride;
        for (int32_t x = 0; x < width; ++x, p += 3) {
            const size_t i = size_t(y * width + x);
            colour[i] = p[0] | (p[1] << 8) | (uint32_t{p[2]} << 16);
            blue[i] = p[0];
            green[i] = p[1];
            red[i] = p[2];
            xs[i] = x;
            ys[i] = y;
        }
    }

    // The template's commonest colour stands for the plain surroundings an area is mostly made of.
    std::vector<uint32_t> sorted = colour;
    std::sort(sorted.begin(), sorted.end());
    uint32_t mode = sorted[0];
    size_t bestRun = 0;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        if (j - i > bestRun) {
            bestRun = j - i;
            mode = sorted[i];
        }
        i = j;
    }

    // First one pixel of each colour, taken farthest-first: the one farthest (per channel) from the
    // commonest colour, then each time the one farthest from all taken so far, ties going to the more
    // distinctive and then to the one farther from those taken in the picture. No plain area, of
    // whatever colour, then fits more than the first one or two. Then the rest, most distinctive first.
    // A taken pixel's gap is 0, so it can win again only when every colour left has been taken.
    constexpr int32_t kFar = 256;  // a gap larger than any two colours have, before the first is taken
    std::vector<int32_t> score(count), gap(count, kFar), spread(count, INT32_MAX);
    for (size_t i = 0; i < count; ++i) score[i] = Chebyshev(colour[i], mode);
    std::vector<char> taken(count, 0);
    std::vector<int32_t> order;
    order.reserve(count);
    constexpr int32_t kDiverse = 16;
    while (static_cast<int32_t>(order.size()) < std::min(n, kDiverse)) {
        // The largest gap, then among those the largest score, then the largest spread: the first
        // pixel that has all three.
        int32_t topGap = 0, topScore = -1, topSpread = -1;
        for (size_t i = 0; i < count; ++i) topGap = std::max(topGap, gap[i]);
        if (topGap == 0) break;  // every colour left is one already taken
        for (size_t i = 0; i < count; ++i) topScore = std::max(topScore, gap[i] == topGap ? score[i] : -1);
        for (size_t i = 0; i < count; ++i)
            topSpread = std::max(topSpread, gap[i] == topGap && score[i] == topScore ? spread[i] : -1);
        size_t best = 0;
        while (gap[best] != topGap || score[best] != topScore || spread[best] != topSpread) ++best;

        taken[best] = 1;
        order.push_back(static_cast<int32_t>(best));
        const int32_t b = blue[best], g = green[best], r = red[best], bx = xs[best], by = ys[best];
        for (size_t i = 0; i < count; ++i) {
            const int32_t d = std::max(std::max(std::abs(blue[i] - b), std::abs(green[i] - g)), std::abs(red[i] - r));
            gap[i] = std::min(gap[i], d);
            spread[i] = std::min(spread[i], std::abs(xs[i] - bx) + std::abs(ys[i] - by));
        }
    }
    // The rest by score, highest first, in index order among equals.
    std::vector<int32_t> start(257, 0);
    for (size_t i = 0; i < count; ++i)
        if (!taken[i]) ++start[size_t(256 - score[i])];
    for (size_t s = 1; s < start.size(); ++s) start[s] += start[s - 1];
    const size_t head = order.size();
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
        if (!taken[i]) order[head + size_t(start[size_t(255 - score[i])]++)] = static_cast<int32_t>(i);
    return order;
}
