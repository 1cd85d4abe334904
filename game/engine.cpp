#include "game/engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

std::shared_ptr<EngineLists> EngineCopies = std::make_shared<EngineLists>();
std::string EngineStateText;
std::string EngineLastSearchState;
std::vector<Point> EnginePrevSamePoints;

namespace {

constexpr int kClusterRadius = 30;  // the cluster box and the neighbour count
// The least distance of a target and of an obstacle from the shooter, exclusive. The search compares
// distances with 50.0 in double; 50 is exact as a float, so the float comparison is the same.
constexpr float kShooterClearance = 50.0f;
constexpr int kCorridorHalfWidth = 25;  // exclusive
constexpr double kObstacleLead = 15.0;  // an obstacle must be nearer than the target by more than this

// What a worker owns: its share of the inputs, which keeps them alive as long as it runs.
struct EngineTask {
    std::shared_ptr<const EngineLists> lists;
};

bool StartDetachedThread(void* task) {
    try {
        std::thread(EngineWorkerProc, task).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

EngineThreadStart& ThreadStart() {
    static EngineThreadStart start = StartDetachedThread;
    return start;
}

// The integer dx*dx + dy*dy under Distance(): the exact comparisons below work on it.
int64_t SquaredDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t dx = x2 - x1;
    const int64_t dy = y2 - y1;
    return dx * dx + dy * dy;
}

float RootOf(int64_t squared) {
    return static_cast<float>(std::sqrt(static_cast<double>(squared)));
}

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

int64_t IntegerRoot(int64_t v) {
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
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

// Scanning lines from the low keys up (or from the high keys down), the key of the first line that
// holds a point of the disc around the point (key, value). The first such line is the extreme one.
bool ExtremeLineInDisc(const EngineBoard::Lines& lines, const EngineBoard::Disc& disc, int64_t key, int64_t value, bool fromHigh,
                       int32_t* found) {
    if (!fromHigh) {
        for (size_t i = lines.FirstFrom(key - disc.reach); i < lines.size() && lines.key(i) <= key + disc.reach; ++i) {
            const int64_t w = disc.halfWidth[static_cast<size_t>(std::abs(lines.key(i) - key))];
            if (lines.AnyIn(i, value - w, value + w)) {
                *found = lines.key(i);
                return true;
            }
        }
    } else {
        for (size_t i = lines.FirstFrom(key + disc.reach + 1); i-- > 0 && lines.key(i) >= key - disc.reach;) {
            const int64_t w = disc.halfWidth[static_cast<size_t>(std::abs(lines.key(i) - key))];
            if (lines.AnyIn(i, value - w, value + w)) {
                *found = lines.key(i);
                return true;
            }
        }
    }
    return false;
}

// The number of points of the rows within the disc around (x, y).
size_t CountInDisc(const EngineBoard::Lines& rows, const EngineBoard::Disc& disc, int64_t x, int64_t y) {
    size_t count = 0;
    for (size_t i = rows.FirstFrom(y - disc.reach); i < rows.size() && rows.key(i) <= y + disc.reach; ++i) {
        const int64_t w = disc.halfWidth[static_cast<size_t>(std::abs(rows.key(i) - y))];
        count += rows.CountIn(i, x - w, x + w);
    }
    return count;
}

// The set bits of a word. The builds target plain x86 and x86-64, which lack a popcount instruction
// (the builtin would be a library call).
int PopCount(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555u);
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((v * 0x0101010101010101u) >> 56);
}

}  // namespace

void SetEngineThreadStart(EngineThreadStart start) {
    ThreadStart() = start ? std::move(start) : StartDetachedThread;
}

unsigned EngineWorkerProc(void* task) {
    Point target;
    {
        const std::unique_ptr<EngineTask> owned(static_cast<EngineTask*>(task));
        target = Engine::FindBestTarget(*owned->lists);
    }  // the inputs are let go before the hand-over: after it the worker touches nothing
    TargetPoint.Store(target);
    EngineBusy.store(0, std::memory_order_release);
    return 0;
}

// ---- EngineBoard ----

namespace {

// Counting sorts need a small span of values; a board spans a few hundred rows and columns.
bool SmallSpan(int64_t low, int64_t high, size_t count) {
    return static_cast<uint64_t>(high - low) < 2 * count + 4096;
}

}  // namespace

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

// ---- Engine ----

ActionList& Engine::GetActions(ActionList& out, StateString state) {
    out.clear();
    // Read once: copies are made, and a search is started, only in a call that found no worker.
    const bool idle = EngineBusy.load(std::memory_order_acquire) == 0;
    if (idle) {
        EngineCopies->samePoints = SameColourPixels;
        EngineCopies->otherPoints = OtherColourPixels;
        EngineCopies->shooterPoint = ShooterPoint;
        EngineStateText = state;
    }

    bool changed = EngineLastSearchState != EngineStateText || TargetCountChanged(EngineCopies->samePoints, EnginePrevSamePoints);
    if (OptionsChanged) {
        changed = true;
        OptionsChanged = 0;
    }

    // A StateString has 28 characters; a shorter one counts as showing no button at the missing
    // positions instead of reading past its end.
    for (int32_t i = 12; i <= 17; ++i) {
        if (static_cast<size_t>(i) < state.size() && state[static_cast<size_t>(i)] == 'X') {
            EngineLastSearchState.clear();  // the next reading counts as changed
            out.push_back(i);
            return out;
        }
    }

    if (!PointEqual(GemTargetPoint, Point{-1, -1})) {
        TargetPoint.Store(GemTargetPoint);  // a running search goes on and replaces it when it ends
        out.push_back(ActionShoot);
        return out;
    }

    if (idle && changed) {
        EngineLastSearchState = EngineStateText;
        EnginePrevSamePoints = EngineCopies->samePoints;
        TargetPoint.Store({-1, -1});
        EngineBusy.store(1, std::memory_order_relaxed);  // the thread start publishes it to the worker
        auto task = std::make_unique<EngineTask>(EngineTask{EngineCopies});
        if (ThreadStart()(task.get())) {
            task.release();  // the worker owns it now
        } else {
            // The search is dropped; EngineLastSearchState already holds this reading, so no new
            // attempt is made until the reading changes.
            EngineBusy.store(0, std::memory_order_release);
        }
    }

    const Point target = TargetPoint.Load();
    if (target.x > -1 && target.y > -1) out.push_back(ActionShoot);
    return out;
}

namespace {

// The line of fire to one target and the four tests of an obstacle, exactly as the search states
// them; made once per target.
struct Corridor {
    Corridor(const EngineBoard& board, int tx, int ty, int corridorWidth)
        : s(board.lists.shooterPoint),
          targetX(tx),
          targetY(ty),
          width(corridorWidth),
          nearShooter(board.nearShooter),
          targetSquared(SquaredDistance(s.x, s.y, tx, ty)),
          nearerThan(static_cast<float>(static_cast<double>(RootOf(targetSquared)) - kObstacleLead)) {}

    // A blocker lies more than 50 pixels from the shooter and nearer than nearerThan, and less than
    // width (> 0) from the line: when either range is empty nothing can block. Past this test the
    // target is more than 65 pixels from the shooter.
    bool Open() const { return !(nearerThan > kShooterClearance) || width <= 0; }

    bool Blocks(Point o) const {
        return SquaredDistance(s.x, s.y, o.x, o.y) > nearShooter &&  // Distance(s, o) > 50.0
               Engine::IsSameSide(s, targetX, targetY, o.x, o.y) && IsLessMargin(Distance(s.x, s.y, o.x, o.y), nearerThan) &&
               DistancePointToLine(targetX, targetY, s.x, s.y, o.x, o.y) < width;
    }

    Point s;
    int targetX, targetY, width;
    int64_t nearShooter, targetSquared;
    float nearerThan;
};

// The slot of EngineBoard::recentBlockers for a shot: its direction from the shooter as a pseudo-angle
// (the diamond angle, which grows with the true angle), 64 slots per quadrant.
size_t BlockerSlot(Point s, int tx, int ty) {
    const int64_t dx = int64_t{tx} - s.x, dy = int64_t{ty} - s.y;
    const int64_t sum = std::max<int64_t>(std::abs(dx) + std::abs(dy), 1);
    int64_t quadrant = 0, part = 0;
    if (dy >= 0) {
        quadrant = dx >= 0 ? 0 : 1;
        part = dx >= 0 ? dy : -dx;
    } else {
        quadrant = dx < 0 ? 2 : 3;
        part = dx < 0 ? -dy : dx;
    }
    return static_cast<size_t>(quadrant * 64 + std::min<int64_t>(63, part * 64 / sum));
}

// Shots in one direction are mostly blocked by the same few obstacles: true when the latest blocker
// of this direction or of a neighbouring one blocks this shot too. known tells whether there was one.
bool KnownBlockerBlocks(const EngineBoard& board, const Corridor& corridor, bool* known = nullptr) {
    const size_t slot = BlockerSlot(corridor.s, corridor.targetX, corridor.targetY);
    constexpr size_t kSlots = EngineBoard::kBlockerDirections;
    bool any = false;
    for (const size_t at : {slot, (slot + 1) % kSlots, (slot + kSlots - 1) % kSlots}) {
        const std::optional<Point>& blocker = board.recentBlockers[at];
        if (!blocker) continue;
        any = true;
        if (corridor.Blocks(*blocker)) return true;
    }
    if (known) *known = any;
    return false;
}

// IsPathBlocked for a corridor that is not open, less the known blockers: scans the obstacles that
// can block, any one blocker decides.
bool ScanForBlocker(const EngineBoard& board, const Corridor& corridor) {
    const Point s = corridor.s;
    const int targetX = corridor.targetX, targetY = corridor.targetY;

    // Only obstacles in a narrow region can pass the exact tests, which decide for each:
    // - on the target's side of the shooter: beyond the shooter's row for a mostly vertical shot,
    //   beyond its column otherwise (IsSameSide), so the lines of that axis on that side;
    // - nearer than nearerThan: nearer than the target itself, so within its distance;
    // - DistancePointToLine below width: its float slope and intercept stray from the true distance
    //   by less than largest * 2^-21, so a true distance below band.
    // The lines are scanned from the shooter outward: a blocker near the shooter ends the scan early.
    const bool vertical = std::abs(int64_t{targetX} - s.x) < std::abs(int64_t{targetY} - s.y);
    const int64_t shooterMajor = vertical ? s.y : s.x;
    const int64_t shooterMinor = vertical ? s.x : s.y;
    const double major = vertical ? static_cast<double>(targetY) - s.y : static_cast<double>(targetX) - s.x;  // not 0
    const double minor = vertical ? static_cast<double>(targetX) - s.x : static_cast<double>(targetY) - s.y;
    const int64_t largest = std::max({board.largestCoordinate, std::abs(int64_t{targetX}), std::abs(int64_t{targetY})});
    const double band = corridor.width + 1.0 + static_cast<double>(largest) * std::ldexp(1.0, -18);
    const double length = std::sqrt(major * major + minor * minor);
    const double bandAlong = band * length;
    const int64_t targetSquared = corridor.targetSquared, nearShooter = board.nearShooter;
    const int64_t reach = IntegerRoot(targetSquared);
    // A blocker u = o - s is more than 50 from the shooter and within band of the line, so its
    // offset along the line exceeds along = sqrt(nearShooter + 1 - band^2), and its offset on the
    // major axis |d| > along * |major| / length - band * |minor| / length: the lines nearer the
    // shooter hold none (a line spare for rounding).
    const double along = std::sqrt(std::max(0.0, static_cast<double>(nearShooter + 1) - band * band));
    const int64_t nearest =
        std::max<int64_t>(1, static_cast<int64_t>((along * std::fabs(major) - band * std::fabs(minor)) / length) - 1);

    // forEachIn(lo, hi, func): func(v) for the values of the line in [lo, hi] until it returns true.
    auto blockedInLine = [&](int64_t key, auto forEachIn) {
        const int64_t d = key - shooterMajor;
        // The line's stretch of the band |offset * major - d * minor| < bandAlong, one pixel wider,
        // within the target's distance.
        const int64_t across = IntegerRoot(targetSquared - d * d);
        const double a = (static_cast<double>(d) * minor - bandAlong) / major;
        const double b = (static_cast<double>(d) * minor + bandAlong) / major;
        const int64_t lo = std::max(-across, static_cast<int64_t>(std::floor(std::min(a, b))) - 1) + shooterMinor;
        const int64_t hi = std::min(across, static_cast<int64_t>(std::ceil(std::max(a, b))) + 1) + shooterMinor;
        if (lo > hi) return false;
        // Points of the line within 50 pixels of the shooter fail the first test: scan the
        // stretches beside them.
        int64_t stretches[2][2] = {{lo, hi}, {1, 0}};
        if (d * d <= nearShooter) {
            const int64_t clear = IntegerRoot(nearShooter - d * d);
            stretches[0][1] = std::min(hi, shooterMinor - clear - 1);
            stretches[1][0] = std::max(lo, shooterMinor + clear + 1);
            stretches[1][1] = hi;
        }
        for (const auto& stretch : stretches) {
            if (stretch[0] > stretch[1]) continue;
            const bool found = forEachIn(stretch[0], stretch[1], [&](int64_t v) {
                const Point o = vertical ? Point{static_cast<int32_t>(v), static_cast<int32_t>(key)}
                                         : Point{static_cast<int32_t>(key), static_cast<int32_t>(v)};
                if (!corridor.Blocks(o)) return false;
                board.recentBlockers[BlockerSlot(s, targetX, targetY)] = o;
                return true;
            });
            if (found) return true;
        }
        return false;
    };

    if (board.otherDense) {
        const EngineBoard::BitLines& lines = vertical ? board.otherRowBits : board.otherColumnBits;
        const int64_t step = major > 0 ? 1 : -1;
        // Keys from shooterMajor + step * nearest to shooterMajor + step * reach, within the box.
        const int64_t first = std::max(nearest, step > 0 ? lines.keyLow() - shooterMajor : shooterMajor - lines.keyHigh());
        const int64_t last = std::min(reach, step > 0 ? lines.keyHigh() - shooterMajor : shooterMajor - lines.keyLow());
        for (int64_t n = first; n <= last; ++n) {
            const int64_t key = shooterMajor + step * n;
            if (blockedInLine(key, [&](int64_t lo, int64_t hi, auto func) { return lines.ForEachIn(key, lo, hi, func); })) {
                return true;
            }
        }
        return false;
    }
    const EngineBoard::Lines& lines = vertical ? board.otherRows : board.otherColumns;
    auto blockedInLineAt = [&](size_t i) {
        return blockedInLine(lines.key(i), [&](int64_t lo, int64_t hi, auto func) {
            for (const int32_t *v = lines.Begin(i, lo), *end = lines.End(i, hi); v < end; ++v) {
                if (func(*v)) return true;
            }
            return false;
        });
    };
    if (major > 0) {
        for (size_t i = lines.FirstFrom(shooterMajor + nearest); i < lines.size() && lines.key(i) <= shooterMajor + reach; ++i) {
            if (blockedInLineAt(i)) return true;
        }
    } else {
        for (size_t i = lines.FirstFrom(shooterMajor - nearest + 1); i-- > 0 && lines.key(i) >= shooterMajor - reach;) {
            if (blockedInLineAt(i)) return true;
        }
    }
    return false;
}

// What the search knows of one distinct cluster centre, in an open-addressed table: a centre's
// neighbour count and corridor depend on the centre alone.
struct CentreEntry {
    uint64_t key = 0;
    int32_t count = -1;   // unknown
    int8_t blocked = -1;  // unknown
    bool used = false;
};

class CentreTable {
public:
    explicit CentreTable(size_t points) {
        size_t size = 64;
        for (shift_ = 58; size < 2 * points; --shift_) size *= 2;
        entries_.resize(size);
        mask_ = size - 1;
    }
    CentreEntry& At(Point c) {
        const uint64_t key = uint64_t{static_cast<uint32_t>(c.x)} << 32 | static_cast<uint32_t>(c.y);
        size_t i = static_cast<size_t>((key * 0x9e3779b97f4a7c15u) >> shift_);  // the top bits of a Fibonacci hash
        while (entries_[i].used && entries_[i].key != key) i = (i + 1) & mask_;
        CentreEntry& e = entries_[i];
        if (!e.used) {
            e.used = true;
            e.key = key;
        }
        return e;
    }

private:
    std::vector<CentreEntry> entries_;  // at most half full: every point adds at most one centre
    size_t mask_ = 0;
    unsigned shift_ = 58;
};

}  // namespace

Point Engine::FindBestTarget(const EngineLists& lists) {
    const EngineBoard board(lists);
    const Point s = lists.shooterPoint;
    const int64_t nearShooter = board.nearShooter;

    // Each distinct centre is evaluated once, and only as far as needed: a candidate is taken when
    // it is not blocked and its count beats the best, and the order of the two tests does not change
    // which candidates are taken, so the result, first in list order on ties, is the one of testing
    // the corridor first. The cheap test goes first: whether an obstacle that blocked a recent shot
    // in about the same direction blocks this one too (on boards strewn with obstacles most shots
    // are blocked, and mostly by obstacles near the shooter); then the count, and the full corridor
    // test only for a count that beats the best.
    CentreTable centres(lists.samePoints.size());
    Point result{-1, -1};
    int best = 0;
    for (const Point p : lists.samePoints) {
        const Point c = ClusterCentre(board, p.x, p.y, kClusterRadius);
        if (SquaredDistance(s.x, s.y, c.x, c.y) <= nearShooter) continue;  // Distance(s, c) <= 50.0
        CentreEntry& centre = centres.At(c);
        if (centre.blocked == 1) continue;
        std::optional<Corridor> corridor;
        if (centre.blocked < 0) {
            corridor.emplace(board, c.x, c.y, kCorridorHalfWidth);
            bool known = false;
            if (corridor->Open()) {
                centre.blocked = 0;
            } else if (KnownBlockerBlocks(board, *corridor, &known)) {
                centre.blocked = 1;
                continue;
            } else if (!known) {
                // A direction not met before: its full test finds the blocker that later shots try.
                centre.blocked = ScanForBlocker(board, *corridor) ? 1 : 0;
                if (centre.blocked) continue;
            }
        }
        if (centre.count < 0) centre.count = CountNeighbours(board, c.x, c.y, kClusterRadius);
        if (centre.count <= best) continue;
        if (centre.blocked < 0) centre.blocked = ScanForBlocker(board, *corridor) ? 1 : 0;
        if (centre.blocked) continue;
        best = centre.count;
        result = c;
    }
    return result;
}

Point Engine::ClusterCentre(const EngineBoard& board, int x, int y, int radius) {
    const EngineBoard::Disc& disc = board.DiscOf(radius);
    int32_t minX = x - 1, maxX = x + 1, minY = y - 1, maxY = y + 1;
    int32_t found = 0;
    // The box of the points within the disc is set by its outermost rows and columns: the first
    // row from the top, from the bottom, and the first column from either side that hold one.
    if (board.sameDense) {
        int64_t first = 0, last = 0;
        if (board.sameRowBits.ExtremesInDisc(disc, y, x, &first, &last)) {
            minY = static_cast<int32_t>(std::min<int64_t>(minY, first));
            maxY = static_cast<int32_t>(std::max<int64_t>(maxY, last));
        }
        if (board.sameColumnBits.ExtremesInDisc(disc, x, y, &first, &last)) {
            minX = static_cast<int32_t>(std::min<int64_t>(minX, first));
            maxX = static_cast<int32_t>(std::max<int64_t>(maxX, last));
        }
    } else {
        if (ExtremeLineInDisc(board.sameRows, disc, y, x, false, &found)) minY = std::min(minY, found);
        if (ExtremeLineInDisc(board.sameRows, disc, y, x, true, &found)) maxY = std::max(maxY, found);
        if (ExtremeLineInDisc(board.sameColumns, disc, x, y, false, &found)) minX = std::min(minX, found);
        if (ExtremeLineInDisc(board.sameColumns, disc, x, y, true, &found)) maxX = std::max(maxX, found);
    }
    return {(maxX - minX) / 2 + minX, (maxY - minY) / 2 + minY};
}

int Engine::CountNeighbours(const EngineBoard& board, int x, int y, int radius) {
    const EngineBoard::Disc& disc = board.DiscOf(radius);
    if (!board.sameDense) return static_cast<int>(CountInDisc(board.sameRows, disc, x, y));
    const size_t count = board.sameRowBits.CountInDisc(disc, y, x) + CountInDisc(board.sameExtraRows, disc, x, y);
    return static_cast<int>(count);
}

bool Engine::IsPathBlocked(const EngineBoard& board, int targetX, int targetY, int width) {
    const Corridor corridor(board, targetX, targetY, width);
    return !corridor.Open() && (KnownBlockerBlocks(board, corridor) || ScanForBlocker(board, corridor));
}

bool Engine::IsSameSide(Point shooter, int targetX, int targetY, int obstacleX, int obstacleY) {
    const int64_t sx = shooter.x, sy = shooter.y;
    if (std::abs(targetX - sx) < std::abs(targetY - sy)) {  // more vertical than horizontal
        return (targetY > sy && obstacleY > sy) || (targetY < sy && obstacleY < sy);
    }
    return (targetX > sx && obstacleX > sx) || (targetX < sx && obstacleX < sx);
}

bool Engine::TargetCountChanged(const std::vector<Point>& a, const std::vector<Point>& b) {
    return a.size() != b.size();
}
