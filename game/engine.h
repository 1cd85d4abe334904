// The shot engine: turns one reading of the game into an ActionList, and searches the point to shoot
// at on a worker thread.
//
// Its working state is process-wide, like the reader's values it copies (game/game_state.h). The
// user-interface thread runs Engine::GetActions; one short-lived worker thread per search runs
// EngineWorkerProc and hands its result back through TargetPoint and EngineBusy, without locks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "screen/geometry.h"

// The inputs of one search: the engine's copies of the reader's values.
struct EngineLists {
    std::vector<Point> samePoints;   // EngineSamePoints: copy of SameColourPixels, same order
    std::vector<Point> otherPoints;  // EngineOtherPoints: copy of OtherColourPixels, same order
    Point shooterPoint;              // EngineShooterPoint: copy of ShooterPoint
};

// The engine's copies, refilled by Engine::GetActions while no search runs. The block is shared
// with the running worker, which holds its own reference: a worker still running at exit keeps
// reading a live block after this pointer has been destroyed. Nothing waits for a worker.
extern std::shared_ptr<EngineLists> EngineCopies;
// The StateString of the last call made while no search was running; starts empty.
extern std::string EngineStateText;
// The EngineStateText with which the last search started; emptied by each button action.
extern std::string EngineLastSearchState;
// EngineCopies->samePoints as it was when the last search started; only its size is used.
extern std::vector<Point> EnginePrevSamePoints;

// Starts EngineWorkerProc(task) on a new thread that nobody joins. Returns false when no thread
// could be made; the task then stays the caller's.
using EngineThreadStart = std::function<bool(void* task)>;
// Installs the thread start the engine uses; an empty one restores the default (std::thread,
// detached). The Windows program installs the C runtime's start (game/engine_thread_win.h).
void SetEngineThreadStart(EngineThreadStart start);

// The worker thread's procedure. It owns the task (the shared inputs of its search), searches,
// stores TargetPoint and clears EngineBusy as its last act. Returns 0.
unsigned EngineWorkerProc(void* task);

// The lists of one search arranged for its queries. Each list is held by rows and by columns: as
// bits over its bounding box when that box is small enough (a board is a few hundred pixels each
// way), so that a query tests, counts or walks a line's stretch with a few word operations; else as
// sorted lines, so that a query visits only the lines it can reach.
class EngineBoard {
public:
    explicit EngineBoard(const EngineLists& lists);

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

    private:
        std::vector<int32_t> keys_;
        std::vector<uint32_t> starts_;
        std::vector<int32_t> values_;
    };

    // The points q with Distance(q, centre) <= radius form a disc of integer offsets: rows
    // dy = -reach..reach, each with |dx| <= halfWidth[|dy|]. Empty (reach -1) for a negative radius.
    struct Disc {
        int radius = 0;
        int64_t reach = -1;
        std::vector<int64_t> halfWidth;
        // For a reach up to 31: row dy's offsets dx as bits 31 + dx of a word, at rowMask[dy + reach].
        std::vector<uint64_t> rowMask;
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

class Engine {
public:
    virtual ~Engine() = default;

    // User-interface thread only. Fills out with at most one action and returns it: a button of
    // the game (12..17), ActionShoot, or nothing. Starts a search when the reading changed.
    ActionList& GetActions(ActionList& out, StateString state);

    // The search (worker thread): the centre of the best-filled same-colour cluster more than 50
    // pixels from the shooter whose line of fire is free; (-1,-1) when there is none. Of equal
    // counts the cluster of the earlier point in list order wins. The point is the same as that of
    // the plain search that evaluates every point over the whole lists (tests/core/engine_oracle.h),
    // for all coordinates below 2^30 in magnitude; the queries below visit only the lines they reach,
    // and each distinct cluster centre is evaluated once.
    static Point FindBestTarget(const EngineLists& lists);
    // The middle of the box around (x, y) and the same-colour points within radius of it.
    static Point ClusterCentre(const EngineBoard& board, int x, int y, int radius);
    // The number of same-colour points within radius of (x, y).
    static int CountNeighbours(const EngineBoard& board, int x, int y, int radius);
    // True when an other-colour point more than 50 pixels from the shooter, on the target's side
    // and nearer than the target by more than 15 pixels lies less than width from the line of fire.
    static bool IsPathBlocked(const EngineBoard& board, int targetX, int targetY, int width);
    // True when target and obstacle lie on the same side of the shooter, by rows for a mostly
    // vertical shot and by columns otherwise.
    static bool IsSameSide(Point shooter, int targetX, int targetY, int obstacleX, int obstacleY);
    static bool TargetCountChanged(const std::vector<Point>& a, const std::vector<Point>& b);
};
