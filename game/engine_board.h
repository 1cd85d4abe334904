// The shot engine's index of one search's inputs: the pixel lists by rows and by columns, as bits
// over their bounding box or as sorted lines, with the disc and line queries the search asks them.
// Portable; built once per search on the worker thread and read by that search alone.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "screen/geometry.h"

// The inputs of one search: the engine's copies of the reader's values.
struct EngineLists {
    std::vector<Point> samePoints;   // EngineSamePoints: copy of SameColourPixels, same order
    std::vector<Point> otherPoints;  // EngineOtherPoints: copy of OtherColourPixels, same order
    Point shooterPoint;              // EngineShooterPoint: copy of ShooterPoint
};

// The float root of a squared distance, as Distance() takes it.
inline float RootOf(int64_t squared) {
    return static_cast<float>(std::sqrt(static_cast<double>(squared)));
}

// The largest r with r * r <= v, for v >= 0.
inline int64_t IntegerRoot(int64_t v) {
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// The lists of one search arranged for its queries. Each list is held by rows and by columns: as
// bits over its bounding box when that box is small enough (a board is a few hundred pixels each
// way), so that a query tests, counts or walks a line's stretch with a few word operations; else as
// sorted lines, so that a query visits only the lines it can reach.
class EngineBoard {
public:
    // The search's two fixed distances: the radius of a cluster, whose disc the board makes ahead,
    // and the least distance (exclusive) of a target and of an obstacle from the shooter. The
    // search compares distances with 50.0 in double; 50 is exact as a float, so the float
    // comparison is the same.
    static constexpr int kClusterRadius = 30;
    static constexpr float kShooterClearance = 50.0f;

    explicit EngineBoard(const EngineLists& lists);

    // The points q with Distance(q, centre) <= radius form a disc of integer offsets: rows
    // dy = -reach..reach, each with |dx| <= halfWidth[|dy|]. Empty (reach -1) for a negative radius.
    struct Disc {
        int radius = 0;
        int64_t reach = -1;
        std::vector<int64_t> halfWidth;
        // For a reach up to 31: row dy's offsets dx as bits 31 + dx of a word, at rowMask[dy + reach].
        std::vector<uint64_t> rowMask;
    };

    // Points grouped by one coordinate (a row's y or a column's x); within a line the other
    // coordinate ascends, duplicates kept.
    class Lines {
    public:
        Lines() : starts_{0} {}
        Lines(const std::vector<Point>& points, bool byColumn);
        size_t size() const { return keys_.size(); }
        int32_t key(size_t line) const { return keys_[line]; }
        // The first line whose key is >= k (size() when none).
        size_t FirstFrom(int64_t k) const;
        // True when the line holds a value in [lo, hi].
        bool AnyIn(size_t line, int64_t lo, int64_t hi) const;
        // How many values of the line lie in [lo, hi].
        size_t CountIn(size_t line, int64_t lo, int64_t hi) const;
        // The values of the line in [lo, hi].
        const int32_t* Begin(size_t line, int64_t lo) const;
        const int32_t* End(size_t line, int64_t hi) const;
        // func(v) for the values v in [lo, hi] of the line, ascending, until it returns true; true
        // when it did.
        template <typename Func>
        bool ForEachIn(size_t line, int64_t lo, int64_t hi, Func func) const {
            for (const int32_t *v = Begin(line, lo), *end = End(line, hi); v < end; ++v) {
                if (func(*v)) return true;
            }
            return false;
        }
        // Scanning lines from the low keys up (or from the high keys down), the key of the first
        // line that holds a point of the disc around the point (key, value): the extreme one.
        bool ExtremeInDisc(const Disc& disc, int64_t key, int64_t value, bool fromHigh, int32_t* found) const;
        // The number of points in the disc around the point (key, value).
        size_t CountInDisc(const Disc& disc, int64_t key, int64_t value) const;

    private:
        std::vector<int32_t> keys_;
        std::vector<uint32_t> starts_;
        std::vector<int32_t> values_;
    };

    // Distinct points as one bit per pixel of a box: a line for every key from keyLow to keyHigh,
    // bit v - valueLow + 64 of a line set when the point (key, v) is in the list. A line starts with
    // a zero word and ends with a spare one, so that the 64 bits around any value of the box can be
    // read from two neighbouring words.
    class BitLines {
    public:
        BitLines() = default;
        BitLines(int64_t keyLow, int64_t keyHigh, int64_t valueLow, int64_t valueHigh);
        // The number of 64-bit words of a box, or more than limit when it exceeds limit.
        static uint64_t WordsFor(int64_t keyLow, int64_t keyHigh, int64_t valueLow, int64_t valueHigh, uint64_t limit);
        // Sets the bit of (key, value), which must lie in the box; false when it was set already.
        bool Set(int64_t key, int64_t value);
        // The keys of the first and the last line that hold a point of the disc around the point
        // (key, value); false when none does.
        bool ExtremesInDisc(const Disc& disc, int64_t key, int64_t value, int64_t* first, int64_t* last) const;
        // The number of points in the disc around the point (key, value).
        size_t CountInDisc(const Disc& disc, int64_t key, int64_t value) const;
        // func(v) for the values v in [lo, hi] of the line of key, ascending, until it returns true;
        // true when it did.
        template <typename Func>
        bool ForEachIn(int64_t key, int64_t lo, int64_t hi, Func func) const;
        int64_t keyLow() const { return keyLow_; }
        int64_t keyHigh() const { return keyHigh_; }

    private:
        // func(dy, bits) for the lines of the disc in the box in the order asked, with bits of the
        // points of the line within the disc, until it returns true; true when it did.
        template <typename Func>
        bool ForEachLineInDisc(const Disc& disc, int64_t key, int64_t value, bool fromHigh, Func func) const;
        int64_t keyLow_ = 0, keyHigh_ = -1, valueLow_ = 0, valueHigh_ = -1;
        size_t wordsPerLine_ = 0;
        std::vector<uint64_t> words_;
    };

    const Disc& DiscOf(int radius) const;

    const EngineLists& lists;
    // Each list in one form: bits (dense) or lines.
    bool sameDense = false;
    BitLines sameRowBits;
    BitLines sameColumnBits;
    Lines sameExtraRows;  // dense: the copies of points listed more than once, which the bits count once
    Lines sameRows;
    Lines sameColumns;
    bool otherDense = false;
    BitLines otherRowBits;
    BitLines otherColumnBits;
    Lines otherRows;
    Lines otherColumns;
    int64_t nearShooter = 0;        // the largest squared distance that Distance() reports as <= 50.0
    int64_t largestCoordinate = 0;  // largest |x| or |y| among the shooter and the points
    // The obstacles that blocked the latest blocked shots, one for each direction from the shooter
    // (Engine's search tries them before it scans a line of fire).
    static constexpr size_t kBlockerDirections = 256;
    mutable std::array<std::optional<Point>, kBlockerDirections> recentBlockers;

private:
    mutable Disc disc_;
};

template <typename Func>
bool EngineBoard::BitLines::ForEachIn(int64_t key, int64_t lo, int64_t hi, Func func) const {
    if (key < keyLow_ || key > keyHigh_) return false;
    lo = std::max(lo, valueLow_) - valueLow_ + 64;
    hi = std::min(hi, valueHigh_) - valueLow_ + 64;
    if (lo > hi) return false;
    const uint64_t* line = words_.data() + static_cast<size_t>(key - keyLow_) * wordsPerLine_;
    for (int64_t k = lo / 64; k <= hi / 64; ++k) {
        uint64_t bits = line[k];
        if (k == lo / 64) bits &= ~uint64_t{0} << (lo % 64);
        if (k == hi / 64) bits &= ~uint64_t{0} >> (63 - hi % 64);
        for (; bits != 0; bits &= bits - 1) {
            if (func(k * 64 + std::countr_zero(bits) - 64 + valueLow_)) return true;
        }
    }
    return false;
}
