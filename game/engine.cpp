#include "game/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

std::shared_ptr<EngineLists> EngineCopies = std::make_shared<EngineLists>();
std::string EngineStateText;
std::string EngineLastSearchState;
std::vector<Point> EnginePrevSamePoints;

namespace {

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

    if (!IsNoPoint(GemTargetPoint)) {
        TargetPoint.Store(GemTargetPoint);  // a running search goes on and replaces it when it ends
        out.push_back(ActionShoot);
        return out;
    }

    if (idle && changed) {
        EngineLastSearchState = EngineStateText;
        EnginePrevSamePoints = EngineCopies->samePoints;
        TargetPoint.Store(kNoPoint);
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
    if (IsValidPoint(target)) out.push_back(ActionShoot);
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
    bool Open() const { return !(nearerThan > EngineBoard::kShooterClearance) || width <= 0; }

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

// The values lo..hi of one line; empty when lo > hi.
struct Stretch {
    int64_t lo, hi;
};

// The region of a corridor's blockers, by lines of the shot's major axis: rows for a mostly
// vertical shot, columns otherwise. A line's key is its coordinate on that axis, its values those
// on the other (the minor) axis.
//
// Only obstacles in a narrow region can pass the exact tests, which decide for each:
// - on the target's side of the shooter: beyond the shooter's row for a mostly vertical shot,
//   beyond its column otherwise (IsSameSide), so the lines of that axis on that side;
// - nearer than nearerThan: nearer than the target itself, so within its distance;
// - DistancePointToLine below width: its float slope and intercept stray from the true distance
//   by less than largest * 2^-21, so a true distance below band.
// The band holds that region line by line; the scans visit its lines from the shooter outward, so a
// blocker near the shooter ends a scan early.
class Band {
public:
    Band(const EngineBoard& board, const Corridor& corridor);
    // The key of the n-th line from the shooter towards the target.
    int64_t KeyAt(int64_t n) const { return shooterMajor + step * n; }
    Point PointAt(int64_t key, int64_t value) const {
        return vertical ? Point{static_cast<int32_t>(value), static_cast<int32_t>(key)}
                        : Point{static_cast<int32_t>(key), static_cast<int32_t>(value)};
    }
    // The stretches of the line at key that can hold a blocker, the lower first.
    std::array<Stretch, 2> StretchesOf(int64_t key) const;

    bool vertical;           // the lines are rows
    int64_t shooterMajor;    // the shooter's key
    int64_t step;            // 1 when the target's key is above the shooter's, else -1
    int64_t nearest, reach;  // only the lines KeyAt(nearest) to KeyAt(reach) can hold a blocker

private:
    int64_t shooterMinor;
    double major, minor;  // the target's offset from the shooter along the two axes; major is not 0
    double bandAlong;
    int64_t targetSquared, nearShooter;
};

Band::Band(const EngineBoard& board, const Corridor& corridor)
    : vertical(std::abs(int64_t{corridor.targetX} - corridor.s.x) < std::abs(int64_t{corridor.targetY} - corridor.s.y)),
      shooterMajor(vertical ? corridor.s.y : corridor.s.x),
      shooterMinor(vertical ? corridor.s.x : corridor.s.y),
      major(vertical ? static_cast<double>(corridor.targetY) - corridor.s.y
                     : static_cast<double>(corridor.targetX) - corridor.s.x),
      minor(vertical ? static_cast<double>(corridor.targetX) - corridor.s.x
                     : static_cast<double>(corridor.targetY) - corridor.s.y),
      targetSquared(corridor.targetSquared),
      nearShooter(board.nearShooter) {
    step = major > 0 ? 1 : -1;
    const int64_t largest =
        std::max({board.largestCoordinate, std::abs(int64_t{corridor.targetX}), std::abs(int64_t{corridor.targetY})});
    const double band = corridor.width + 1.0 + static_cast<double>(largest) * std::ldexp(1.0, -18);
    const double length = std::sqrt(major * major + minor * minor);
    bandAlong = band * length;
    reach = IntegerRoot(targetSquared);
    // A blocker u = o - s is more than 50 from the shooter and within band of the line, so its
    // offset along the line exceeds along = sqrt(nearShooter + 1 - band^2), and its offset on the
    // major axis |d| > along * |major| / length - band * |minor| / length: the lines nearer the
    // shooter hold none (a line spare for rounding).
    const double along = std::sqrt(std::max(0.0, static_cast<double>(nearShooter + 1) - band * band));
    nearest = std::max<int64_t>(1, static_cast<int64_t>((along * std::fabs(major) - band * std::fabs(minor)) / length) - 1);
}

std::array<Stretch, 2> Band::StretchesOf(int64_t key) const {
    const int64_t d = key - shooterMajor;
    // The line's stretch of the band |offset * major - d * minor| < bandAlong, one pixel wider,
    // within the target's distance.
    const int64_t across = IntegerRoot(targetSquared - d * d);
    const double a = (static_cast<double>(d) * minor - bandAlong) / major;
    const double b = (static_cast<double>(d) * minor + bandAlong) / major;
    const int64_t lo = std::max(-across, static_cast<int64_t>(std::floor(std::min(a, b))) - 1) + shooterMinor;
    const int64_t hi = std::min(across, static_cast<int64_t>(std::ceil(std::max(a, b))) + 1) + shooterMinor;
    if (lo > hi || d * d > nearShooter) return {{{lo, hi}, {1, 0}}};
    // Points of the line within 50 pixels of the shooter fail the first test: the stretches beside them.
    const int64_t clear = IntegerRoot(nearShooter - d * d);
    return {{{lo, std::min(hi, shooterMinor - clear - 1)}, {std::max(lo, shooterMinor + clear + 1), hi}}};
}

// The first obstacle of one line that blocks the corridor, kept as the blocker of the shot's
// direction. line names the line for lines.ForEachIn: its key in bits, its index in sorted lines.
template <typename LineSet, typename LineName>
bool BlockerInLine(const EngineBoard& board, const Corridor& corridor, const Band& band, const LineSet& lines, LineName line,
                   int64_t key) {
    for (const Stretch& stretch : band.StretchesOf(key)) {
        if (stretch.lo > stretch.hi) continue;
        const bool found = lines.ForEachIn(line, stretch.lo, stretch.hi, [&](int64_t value) {
            const Point o = band.PointAt(key, value);
            if (!corridor.Blocks(o)) return false;
            board.recentBlockers[BlockerSlot(corridor.s, corridor.targetX, corridor.targetY)] = o;
            return true;
        });
        if (found) return true;
    }
    return false;
}

// The band's lines in the bits: every key from the nearest line to the reach, within the box.
bool ScanBitLines(const EngineBoard& board, const Corridor& corridor, const Band& band) {
    const EngineBoard::BitLines& lines = band.vertical ? board.otherRowBits : board.otherColumnBits;
    const int64_t toLow = band.shooterMajor - lines.keyLow(), toHigh = lines.keyHigh() - band.shooterMajor;
    const int64_t first = std::max(band.nearest, band.step > 0 ? -toLow : -toHigh);
    const int64_t last = std::min(band.reach, band.step > 0 ? toHigh : toLow);
    for (int64_t n = first; n <= last; ++n) {
        const int64_t key = band.KeyAt(n);
        if (BlockerInLine(board, corridor, band, lines, key, key)) return true;
    }
    return false;
}

// The band's lines among the sorted lines: only the lines that hold a point.
bool ScanSortedLines(const EngineBoard& board, const Corridor& corridor, const Band& band) {
    const EngineBoard::Lines& lines = band.vertical ? board.otherRows : board.otherColumns;
    const int64_t last = band.KeyAt(band.reach);
    if (band.step > 0) {
        for (size_t i = lines.FirstFrom(band.KeyAt(band.nearest)); i < lines.size() && lines.key(i) <= last; ++i) {
            if (BlockerInLine(board, corridor, band, lines, i, lines.key(i))) return true;
        }
    } else {
        for (size_t i = lines.FirstFrom(band.KeyAt(band.nearest) + 1); i-- > 0 && lines.key(i) >= last;) {
            if (BlockerInLine(board, corridor, band, lines, i, lines.key(i))) return true;
        }
    }
    return false;
}

// IsPathBlocked for a corridor that is not open, less the known blockers: scans the obstacles that
// can block, any one blocker decides.
bool ScanForBlocker(const EngineBoard& board, const Corridor& corridor) {
    const Band band(board, corridor);
    return board.otherDense ? ScanBitLines(board, corridor, band) : ScanSortedLines(board, corridor, band);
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
    Point result = kNoPoint;
    int best = 0;
    for (const Point p : lists.samePoints) {
        const Point c = ClusterCentre(board, p.x, p.y, EngineBoard::kClusterRadius);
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
        if (centre.count < 0) centre.count = CountNeighbours(board, c.x, c.y, EngineBoard::kClusterRadius);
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
        if (board.sameRows.ExtremeInDisc(disc, y, x, false, &found)) minY = std::min(minY, found);
        if (board.sameRows.ExtremeInDisc(disc, y, x, true, &found)) maxY = std::max(maxY, found);
        if (board.sameColumns.ExtremeInDisc(disc, x, y, false, &found)) minX = std::min(minX, found);
        if (board.sameColumns.ExtremeInDisc(disc, x, y, true, &found)) maxX = std::max(maxX, found);
    }
    return {(maxX - minX) / 2 + minX, (maxY - minY) / 2 + minY};
}

int Engine::CountNeighbours(const EngineBoard& board, int x, int y, int radius) {
    const EngineBoard::Disc& disc = board.DiscOf(radius);
    if (!board.sameDense) return static_cast<int>(board.sameRows.CountInDisc(disc, y, x));
    const size_t count = board.sameRowBits.CountInDisc(disc, y, x) + board.sameExtraRows.CountInDisc(disc, y, x);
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
