// The shot engine: turns one reading of the game into an ActionList, and searches the point to shoot
// at on a worker thread.
//
// Its working state is process-wide, like the reader's values it copies (game/game_state.h). The
// user-interface thread runs Engine::GetActions; one short-lived worker thread per search runs
// EngineWorkerProc and hands its result back through TargetPoint and EngineBusy, without locks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/engine_board.h"
#include "game/game_state.h"
#include "screen/geometry.h"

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
