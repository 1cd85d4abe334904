#include "game/engine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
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

EngineBoard::EngineBoard(const EngineLists& engineLists)
    : lists(engineLists),
      sameRows(engineLists.samePoints, false),
      sameColumns(engineLists.samePoints, true),
      otherRows(engineLists.otherPoints, false),
      otherColumns(engineLists.otherPoints, true),
      disc_(MakeDisc(kClusterRadius)) {
    auto widen = [this](Point p) {
        largestCoordinate = std::max({largestCoordinate, std::abs(int64_t{p.x}), std::abs(int64_t{p.y})});
    };
    widen(engineLists.shooterPoint);
    for (const Point p : engineLists.samePoints) widen(p);
    for (const Point p : engineLists.otherPoints) widen(p);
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

Point Engine::FindBestTarget(const EngineLists& lists) {
    const EngineBoard board(lists);
    const Point s = lists.shooterPoint;
    const int64_t nearShooter = SquaredReach(kShooterClearance);

    // Every point yields a cluster centre; many points share one. A centre's neighbour count and
    // corridor depend on the centre alone, so each distinct centre is evaluated once. The corridor
    // test is made only for a centre that would beat the best count: skipping a blocked candidate
    // and not taking a candidate that does not beat the best have the same outcome, so the result,
    // first in list order on ties, is the one of testing the corridor first.
    struct Centre {
        int count = 0;
        int8_t blocked = -1;  // unknown
    };
    std::unordered_map<uint64_t, Centre> centres;
    centres.reserve(lists.samePoints.size() / 4 + 16);

    Point result{-1, -1};
    int best = 0;
    for (const Point p : lists.samePoints) {
        const Point c = ClusterCentre(board, p.x, p.y, kClusterRadius);
        if (SquaredDistance(s.x, s.y, c.x, c.y) <= nearShooter) continue;  // Distance(s, c) <= 50.0
        const uint64_t key = uint64_t{static_cast<uint32_t>(c.x)} << 32 | static_cast<uint32_t>(c.y);
        auto [it, fresh] = centres.try_emplace(key);
        Centre& centre = it->second;
        if (fresh) centre.count = CountNeighbours(board, c.x, c.y, kClusterRadius);
        if (centre.count <= best) continue;
        if (centre.blocked < 0) centre.blocked = IsPathBlocked(board, c.x, c.y, kCorridorHalfWidth) ? 1 : 0;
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
    if (ExtremeLineInDisc(board.sameRows, disc, y, x, false, &found)) minY = std::min(minY, found);
    if (ExtremeLineInDisc(board.sameRows, disc, y, x, true, &found)) maxY = std::max(maxY, found);
    if (ExtremeLineInDisc(board.sameColumns, disc, x, y, false, &found)) minX = std::min(minX, found);
    if (ExtremeLineInDisc(board.sameColumns, disc, x, y, true, &found)) maxX = std::max(maxX, found);
    return {(maxX - minX) / 2 + minX, (maxY - minY) / 2 + minY};
}

int Engine::CountNeighbours(const EngineBoard& board, int x, int y, int radius) {
    const EngineBoard::Disc& disc = board.DiscOf(radius);
    const EngineBoard::Lines& rows = board.sameRows;
    size_t count = 0;
    for (size_t i = rows.FirstFrom(int64_t{y} - disc.reach); i < rows.size() && rows.key(i) <= int64_t{y} + disc.reach; ++i) {
        const int64_t w = disc.halfWidth[static_cast<size_t>(std::abs(rows.key(i) - int64_t{y}))];
        count += rows.CountIn(i, int64_t{x} - w, int64_t{x} + w);
    }
    return static_cast<int>(count);
}

bool Engine::IsPathBlocked(const EngineBoard& board, int targetX, int targetY, int width) {
    const Point s = board.lists.shooterPoint;
    const int64_t nearShooter = SquaredReach(kShooterClearance);
    const int64_t targetSquared = SquaredDistance(s.x, s.y, targetX, targetY);
    const float nearerThan = static_cast<float>(static_cast<double>(RootOf(targetSquared)) - kObstacleLead);
    // A blocker lies more than 50 pixels from the shooter and nearer than nearerThan, and less than
    // width (> 0) from the line: when either range is empty nothing can block. Past this point the
    // target is more than 65 pixels from the shooter.
    if (!(nearerThan > kShooterClearance) || width <= 0) return false;

    // Only obstacles in a narrow region can pass the exact tests below, which decide for each:
    // - on the target's side of the shooter: beyond the shooter's row for a mostly vertical shot,
    //   beyond its column otherwise (IsSameSide), so the lines of that axis on that side;
    // - nearer than nearerThan: nearer than the target itself, so within its distance;
    // - DistancePointToLine below width: its float slope and intercept stray from the true distance
    //   by less than largest * 2^-21, so a true distance below band.
    // The lines are scanned from the shooter outward: a blocker near the shooter ends the scan early.
    const bool vertical = std::abs(int64_t{targetX} - s.x) < std::abs(int64_t{targetY} - s.y);
    const EngineBoard::Lines& lines = vertical ? board.otherRows : board.otherColumns;
    const int64_t shooterMajor = vertical ? s.y : s.x;
    const int64_t shooterMinor = vertical ? s.x : s.y;
    const double major = vertical ? static_cast<double>(targetY) - s.y : static_cast<double>(targetX) - s.x;  // not 0
    const double minor = vertical ? static_cast<double>(targetX) - s.x : static_cast<double>(targetY) - s.y;
    const int64_t largest = std::max({board.largestCoordinate, std::abs(int64_t{targetX}), std::abs(int64_t{targetY})});
    const double band = width + 1.0 + static_cast<double>(largest) * std::ldexp(1.0, -18);
    const double bandAlong = band * std::sqrt(major * major + minor * minor);
    const int64_t reach = IntegerRoot(targetSquared);

    // The four tests of one obstacle, exactly as the search states them.
    auto Blocks = [&](Point o) {
        return SquaredDistance(s.x, s.y, o.x, o.y) > nearShooter &&  // Distance(s, o) > 50.0
               IsSameSide(s, targetX, targetY, o.x, o.y) && IsLessMargin(Distance(s.x, s.y, o.x, o.y), nearerThan) &&
               DistancePointToLine(targetX, targetY, s.x, s.y, o.x, o.y) < width;
    };
    // Neighbouring targets are mostly blocked by the same obstacle, and any one blocker decides.
    if (board.recentBlocker && Blocks(*board.recentBlocker)) return true;

    auto blockedInLine = [&](size_t i) {
        const int64_t d = lines.key(i) - shooterMajor;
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
            for (const int32_t *v = lines.Begin(i, stretch[0]), *end = lines.End(i, stretch[1]); v < end; ++v) {
                const Point o = vertical ? Point{*v, lines.key(i)} : Point{lines.key(i), *v};
                if (Blocks(o)) {
                    board.recentBlocker = o;
                    return true;
                }
            }
        }
        return false;
    };
    if (major > 0) {
        for (size_t i = lines.FirstFrom(shooterMajor + 1); i < lines.size() && lines.key(i) <= shooterMajor + reach; ++i) {
            if (blockedInLine(i)) return true;
        }
    } else {
        for (size_t i = lines.FirstFrom(shooterMajor); i-- > 0 && lines.key(i) >= shooterMajor - reach;) {
            if (blockedInLine(i)) return true;
        }
    }
    return false;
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
