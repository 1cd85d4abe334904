#include "game/engine_board.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// The largest squared distance s that Distance() reports as <= limit (a float comparison), -1 when
// there is none. The root, the conversions and the comparison are all monotone in s, so the squared
// distances within the limit are exactly 0..s: Distance() <= limit if and only if dx*dx + dy*dy <= s.
// For an integer radius r up to a few thousand s is r*r (radius 30: 900; 50: 2500), because the root
// of r*r + 1 already lies more than half a float step above r.
int64_t SquaredReach(float limit) {
    if (!(limit >= 0.0f)) return -1;
    if (limit < 1073741824.0f) {
        const auto r = static_cast<int64_t>(limit);
        if (static_cast<float>(r) == limit && RootOf(r * r) <= limit && RootOf(r * r + 1) > limit) return r * r;
    }
    int64_t within = 0;                 // RootOf(0) = 0 <= limit
    int64_t beyond = int64_t{1} << 62;  // sums of screen coordinates stay far below
    if (RootOf(beyond) <= limit) return beyond;
    while (beyond - within > 1) {
        const int64_t mid = within + (beyond - within) / 2;
        (RootOf(mid) <= limit ? within : beyond) = mid;
    }
    return within;
}

EngineBoard::Disc MakeDisc(int radius) {
    EngineBoard::Disc disc;
    disc.radius = radius;
    const int64_t reach2 = SquaredReach(static_cast<float>(radius));
    if (reach2 < 0) return disc;
    disc.reach = IntegerRoot(reach2);
    disc.halfWidth.resize(static_cast<size_t>(disc.reach) + 1);
    for (int64_t d = 0; d <= disc.reach; ++d) disc.halfWidth[static_cast<size_t>(d)] = IntegerRoot(reach2 - d * d);
    if (disc.reach <= 31) {
        for (int64_t d = -disc.reach; d <= disc.reach; ++d) {
            const int64_t w = disc.halfWidth[static_cast<size_t>(std::abs(d))];
            disc.rowMask.push_back((~uint64_t{0} >> (63 - 2 * w)) << (31 - w));
        }
    }
    return disc;
}

// The set bits of a word. The builds target plain x86 and x86-64, which lack a popcount instruction
// (the builtin would be a library call).
int PopCount(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555u);
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((v * 0x0101010101010101u) >> 56);
}

// Counting sorts need a small span of values; a board spans a few hundred rows and columns.
bool SmallSpan(int64_t low, int64_t high, size_t count) {
    return static_cast<uint64_t>(high - low) < 2 * count + 4096;
}

}  // namespace

// ---- Lines ----

EngineBoard::Lines::Lines(const std::vector<Point>& points, bool byColumn) {
    starts_.push_back(0);
    if (points.empty()) return;
    auto keyOf = [byColumn](Point p) { return byColumn ? p.x : p.y; };
    auto valueOf = [byColumn](Point p) { return byColumn ? p.y : p.x; };
    int64_t keyLow = keyOf(points[0]), keyHigh = keyLow, valueLow = valueOf(points[0]), valueHigh = valueLow;
    for (const Point p : points) {
        keyLow = std::min<int64_t>(keyLow, keyOf(p));
        keyHigh = std::max<int64_t>(keyHigh, keyOf(p));
        valueLow = std::min<int64_t>(valueLow, valueOf(p));
        valueHigh = std::max<int64_t>(valueHigh, valueOf(p));
    }
    std::vector<Point> sorted;
    if (SmallSpan(keyLow, keyHigh, points.size()) && SmallSpan(valueLow, valueHigh, points.size())) {
        // Two stable counting sorts: by value, then by line.
        auto countingSort = [](const std::vector<Point>& in, std::vector<Point>& out, int64_t low, int64_t high,
                               auto coordinate) {
            std::vector<uint32_t> next(static_cast<size_t>(high - low) + 2, 0);
            for (const Point p : in) ++next[static_cast<size_t>(coordinate(p) - low) + 1];
            for (size_t k = 1; k < next.size(); ++k) next[k] += next[k - 1];
            out.resize(in.size());
            for (const Point p : in) out[next[static_cast<size_t>(coordinate(p) - low)]++] = p;
        };
        std::vector<Point> byValue;
        countingSort(points, byValue, valueLow, valueHigh, valueOf);
        countingSort(byValue, sorted, keyLow, keyHigh, keyOf);
    } else {
        sorted = points;
        std::sort(sorted.begin(), sorted.end(),
                  [&](Point a, Point b) { return keyOf(a) != keyOf(b) ? keyOf(a) < keyOf(b) : valueOf(a) < valueOf(b); });
    }
    values_.resize(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && keyOf(sorted[i]) != keyOf(sorted[i - 1])) {
            keys_.push_back(keyOf(sorted[i - 1]));
            starts_.push_back(static_cast<uint32_t>(i));
        }
        values_[i] = valueOf(sorted[i]);
    }
    keys_.push_back(keyOf(sorted.back()));
    starts_.push_back(static_cast<uint32_t>(sorted.size()));
}

size_t EngineBoard::Lines::FirstFrom(int64_t k) const {
    return static_cast<size_t>(std::lower_bound(keys_.begin(), keys_.end(), k, [](int32_t a, int64_t b) { return a < b; }) -
                               keys_.begin());
}

const int32_t* EngineBoard::Lines::Begin(size_t line, int64_t lo) const {
    const int32_t* b = values_.data() + starts_[line];
    const int32_t* e = values_.data() + starts_[line + 1];
    return std::lower_bound(b, e, lo, [](int32_t a, int64_t v) { return a < v; });
}

const int32_t* EngineBoard::Lines::End(size_t line, int64_t hi) const {
    const int32_t* b = values_.data() + starts_[line];
    const int32_t* e = values_.data() + starts_[line + 1];
    return std::upper_bound(b, e, hi, [](int64_t v, int32_t a) { return v < a; });
}

bool EngineBoard::Lines::AnyIn(size_t line, int64_t lo, int64_t hi) const {
    const int32_t* it = Begin(line, lo);
    return it != values_.data() + starts_[line + 1] && *it <= hi;
}

size_t EngineBoard::Lines::CountIn(size_t line, int64_t lo, int64_t hi) const {
    const int32_t* b = Begin(line, lo);
    const int32_t* e = End(line, hi);
    return e > b ? static_cast<size_t>(e - b) : 0;
}

bool EngineBoard::Lines::ExtremeInDisc(const Disc& disc, int64_t key, int64_t value, bool fromHigh, int32_t* found) const {
    if (!fromHigh) {
        for (size_t i = FirstFrom(key - disc.reach); i < size() && keys_[i] <= key + disc.reach; ++i) {
            const int64_t w = disc.halfWidth[static_cast<size_t>(std::abs(keys_[i] - key))];
            if (AnyIn(i, value - w, value + w)) {
                *found = keys_[i];
                return true;
            }
        }
    } else {
        for (size_t i = FirstFrom(key + disc.reach + 1); i-- > 0 && keys_[i] >= key - disc.reach;) {
            const int64_t w = disc.halfWidth[static_cast<size_t>(std::abs(keys_[i] - key))];
            if (AnyIn(i, value - w, value + w)) {
                *found = keys_[i];
                return true;
            }
        }
    }
    return false;
}

size_t EngineBoard::Lines::CountInDisc(const Disc& disc, int64_t key, int64_t value) const {
    size_t count = 0;
    for (size_t i = FirstFrom(key - disc.reach); i < size() && keys_[i] <= key + disc.reach; ++i) {
        const int64_t w = disc.halfWidth[static_cast<size_t>(std::abs(keys_[i] - key))];
        count += CountIn(i, value - w, value + w);
    }
    return count;
}

// ---- BitLines ----

EngineBoard::BitLines::BitLines(int64_t keyLow, int64_t keyHigh, int64_t valueLow, int64_t valueHigh)
    : keyLow_(keyLow),
      keyHigh_(keyHigh),
      valueLow_(valueLow),
      valueHigh_(valueHigh),
      wordsPerLine_(static_cast<size_t>((valueHigh - valueLow) / 64 + 3)),
      words_(static_cast<size_t>(keyHigh - keyLow + 1) * wordsPerLine_, 0) {}

uint64_t EngineBoard::BitLines::WordsFor(int64_t keyLow, int64_t keyHigh, int64_t valueLow, int64_t valueHigh, uint64_t limit) {
    const auto lines = static_cast<uint64_t>(keyHigh - keyLow) + 1;
    const auto perLine = static_cast<uint64_t>(valueHigh - valueLow) / 64 + 3;
    if (lines > limit || perLine > limit || lines > limit / perLine) return limit + 1;
    return lines * perLine;
}

bool EngineBoard::BitLines::Set(int64_t key, int64_t value) {
    const auto bit = static_cast<uint64_t>(value - valueLow_ + 64);
    uint64_t& word = words_[static_cast<size_t>(key - keyLow_) * wordsPerLine_ + static_cast<size_t>(bit / 64)];
    const uint64_t mask = uint64_t{1} << (bit % 64);
    const bool fresh = (word & mask) == 0;
    word |= mask;
    return fresh;
}

namespace {

// The bits lo..hi of a bit line (lo <= hi < lo + 64) as the low bits of a word. The word after the
// one of lo exists: every line ends with a spare zero word.
uint64_t ShortWindow(const uint64_t* line, uint64_t lo, uint64_t hi) {
    const uint64_t shift = lo % 64;
    const uint64_t* word = line + lo / 64;
    const uint64_t bits = (word[0] >> shift) | ((word[1] << 1) << (63 - shift));
    return bits & (~uint64_t{0} >> (63 - (hi - lo)));
}

// The bits lo..hi of a bit line, lo <= hi, one word after another: func(word) for each until it
// returns true; true when one did.
template <typename Func>
bool ForEachWindowWord(const uint64_t* line, uint64_t lo, uint64_t hi, Func func) {
    if (hi - lo < 64) return func(ShortWindow(line, lo, hi));
    const uint64_t first = lo / 64, last = hi / 64;
    if (func(line[first] & ~uint64_t{0} << (lo % 64))) return true;
    for (uint64_t k = first + 1; k < last; ++k) {
        if (func(line[k])) return true;
    }
    return func(line[last] & ~uint64_t{0} >> (63 - hi % 64));
}

}  // namespace

// Both queries visit the lines of the disc that lie in the box. A value in the box with a disc of
// reach up to 31 reads the same 64 bits of each line, those of value - 31 .. value + 32, and masks
// them with the disc's row; other queries clip each row's stretch to the box.
template <typename Func>
bool EngineBoard::BitLines::ForEachLineInDisc(const Disc& disc, int64_t key, int64_t value, bool fromHigh, Func func) const {
    const int64_t low = std::max(-disc.reach, keyLow_ - key), high = std::min(disc.reach, keyHigh_ - key);
    const int64_t v = value - valueLow_, span = valueHigh_ - valueLow_;
    const int64_t step = fromHigh ? -1 : 1;
    const auto stride =
        static_cast<ptrdiff_t>(fromHigh ? -static_cast<int64_t>(wordsPerLine_) : static_cast<int64_t>(wordsPerLine_));
    int64_t d = fromHigh ? high : low;
    ptrdiff_t at = static_cast<ptrdiff_t>(key + d - keyLow_) * static_cast<ptrdiff_t>(wordsPerLine_);
    if (!disc.rowMask.empty() && v >= 0 && v <= span) {
        const auto start = static_cast<uint64_t>(v + 64 - 31);
        const auto word = static_cast<ptrdiff_t>(start / 64);
        const uint64_t shift = start % 64;
        for (int64_t n = high - low + 1; n > 0; --n, d += step, at += stride) {
            const uint64_t* w = words_.data() + at + word;
            const uint64_t bits = (w[0] >> shift) | ((w[1] << 1) << (63 - shift));
            if (func(d, bits & disc.rowMask[static_cast<size_t>(d + disc.reach)])) return true;
        }
        return false;
    }
    for (int64_t n = high - low + 1; n > 0; --n, d += step, at += stride) {
        const int64_t w = disc.halfWidth[static_cast<size_t>(d < 0 ? -d : d)];
        const int64_t lo = std::max<int64_t>(v - w, -64) + 64, hi = std::min(v + w, span) + 64;
        if (lo > hi) continue;
        if (ForEachWindowWord(words_.data() + at, static_cast<uint64_t>(lo), static_cast<uint64_t>(hi),
                              [&](uint64_t bits) { return func(d, bits); })) {
            return true;
        }
    }
    return false;
}

bool EngineBoard::BitLines::ExtremesInDisc(const Disc& disc, int64_t key, int64_t value, int64_t* first, int64_t* last) const {
    const int64_t v = value - valueLow_;
    if (disc.rowMask.empty() || v < 0 || v > valueHigh_ - valueLow_) {
        auto firstFrom = [&](bool fromHigh, int64_t* found) {
            return ForEachLineInDisc(disc, key, value, fromHigh, [&](int64_t d, uint64_t bits) {
                *found = key + d;
                return bits != 0;
            });
        };
        return firstFrom(false, first) && firstFrom(true, last);
    }
    // The common case, as in ForEachLineInDisc, with the setup shared by both scans.
    const int64_t low = std::max(-disc.reach, keyLow_ - key), high = std::min(disc.reach, keyHigh_ - key);
    const auto start = static_cast<uint64_t>(v + 64 - 31);
    const uint64_t shift = start % 64;
    const uint64_t* base = words_.data() + start / 64;
    auto bitsAt = [&](int64_t d) {
        const uint64_t* w = base + static_cast<size_t>(key + d - keyLow_) * wordsPerLine_;
        return ((w[0] >> shift) | ((w[1] << 1) << (63 - shift))) & disc.rowMask[static_cast<size_t>(d + disc.reach)];
    };
    int64_t d = low;
    while (d <= high && bitsAt(d) == 0) ++d;
    if (d > high) return false;
    *first = key + d;
    d = high;
    while (bitsAt(d) == 0) --d;  // ends at the first line at the latest
    *last = key + d;
    return true;
}

size_t EngineBoard::BitLines::CountInDisc(const Disc& disc, int64_t key, int64_t value) const {
    size_t count = 0;
    ForEachLineInDisc(disc, key, value, false, [&count](int64_t, uint64_t bits) {
        count += static_cast<size_t>(PopCount(bits));
        return false;
    });
    return count;
}

namespace {

struct Box {
    int64_t left = 0, right = -1, top = 0, bottom = -1;
};

Box BoxOf(const std::vector<Point>& points) {
    Box box;
    if (points.empty()) return box;
    box = {points[0].x, points[0].x, points[0].y, points[0].y};
    for (const Point p : points) {
        box.left = std::min<int64_t>(box.left, p.x);
        box.right = std::max<int64_t>(box.right, p.x);
        box.top = std::min<int64_t>(box.top, p.y);
        box.bottom = std::max<int64_t>(box.bottom, p.y);
    }
    return box;
}

// Bits by rows and by columns over the box of a list, when they fit: a board's box takes a few
// thousand words; points far apart (not a board) take the lines.
bool FitsInBits(const Box& box, size_t points) {
    if (points == 0) return false;
    const uint64_t limit = 16 * uint64_t{points} + (uint64_t{1} << 17);
    using Bits = EngineBoard::BitLines;
    return Bits::WordsFor(box.top, box.bottom, box.left, box.right, limit) +
               Bits::WordsFor(box.left, box.right, box.top, box.bottom, limit) <=
           limit;
}

}  // namespace

EngineBoard::EngineBoard(const EngineLists& engineLists)
    : lists(engineLists), nearShooter(SquaredReach(kShooterClearance)), disc_(MakeDisc(kClusterRadius)) {
    const std::vector<Point>& same = engineLists.samePoints;
    const std::vector<Point>& other = engineLists.otherPoints;
    const Box sameBox = BoxOf(same), otherBox = BoxOf(other);
    const Point s = engineLists.shooterPoint;
    largestCoordinate = std::max(std::abs(int64_t{s.x}), std::abs(int64_t{s.y}));
    for (const Box& box : {sameBox, otherBox}) {
        if (box.left > box.right) continue;
        largestCoordinate =
            std::max({largestCoordinate, std::abs(box.left), std::abs(box.right), std::abs(box.top), std::abs(box.bottom)});
    }

    sameDense = FitsInBits(sameBox, same.size());
    if (sameDense) {
        sameRowBits = BitLines(sameBox.top, sameBox.bottom, sameBox.left, sameBox.right);
        sameColumnBits = BitLines(sameBox.left, sameBox.right, sameBox.top, sameBox.bottom);
        std::vector<Point> extra;
        for (const Point p : same) {
            if (!sameRowBits.Set(p.y, p.x)) extra.push_back(p);
            sameColumnBits.Set(p.x, p.y);
        }
        sameExtraRows = Lines(extra, false);
    } else {
        sameRows = Lines(same, false);
        sameColumns = Lines(same, true);
    }

    // An obstacle listed twice blocks as once: the bits keep one.
    otherDense = FitsInBits(otherBox, other.size());
    if (otherDense) {
        otherRowBits = BitLines(otherBox.top, otherBox.bottom, otherBox.left, otherBox.right);
        otherColumnBits = BitLines(otherBox.left, otherBox.right, otherBox.top, otherBox.bottom);
        for (const Point p : other) {
            otherRowBits.Set(p.y, p.x);
            otherColumnBits.Set(p.x, p.y);
        }
    } else {
        otherRows = Lines(other, false);
        otherColumns = Lines(other, true);
    }
}

const EngineBoard::Disc& EngineBoard::DiscOf(int radius) const {
    if (disc_.radius != radius) disc_ = MakeDisc(radius);
    return disc_;
}
