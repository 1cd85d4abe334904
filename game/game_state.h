// Values that one reading of the game leaves for the engine, the play controller, the options
// dialog and the display. Process-wide; they live from start-up to exit.
//
// Threads: everything here belongs to the user-interface thread, except TargetPoint and EngineBusy,
// which the engine's worker thread also writes (see game/engine.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/geometry.h"

// 28 characters, one per screen element: "X" = recognised in the latest reading, "." = not.
using StateString = std::string;
constexpr int32_t kStateLength = 28;

// Position `position` of a reading reads "X"; a position the string does not have reads ".".
inline bool IsShowing(const StateString& state, int32_t position) {
    return position >= 0 && static_cast<size_t>(position) < state.size() && state[static_cast<size_t>(position)] == 'X';
}

// Exactly 28 "." characters: the reading of a screen on which nothing is recognised. The counters
// build it again when the main dialog initialises; it holds the same value from start-up so that a
// reading before that still has its 28 positions.
extern StateString BlankStateString;

// The StateString of the last complete reading; empty until the first reading that finds the game,
// which starts it as a copy of BlankStateString. Returned unchanged while the primary button is held.
extern std::optional<StateString> ScreenLastState;

// What to do next: an element index = one click inside that element's rectangle; ActionShoot = one
// click on TargetPoint; empty = nothing to do now.
using ActionList = std::vector<int32_t>;
constexpr int32_t ActionShoot = 27;

// A point read and written as one indivisible value, so that no reader ever sees x of one target
// with y of another.
class AtomicPoint {
public:
    explicit AtomicPoint(Point p) : bits_(Pack(p)) {}
    Point Load() const { return Unpack(bits_.load()); }
    void Store(Point p) { bits_.store(Pack(p)); }

private:
    static uint64_t Pack(Point p) { return uint64_t{static_cast<uint32_t>(p.x)} << 32 | static_cast<uint32_t>(p.y); }
    static Point Unpack(uint64_t v) { return {static_cast<int32_t>(v >> 32), static_cast<int32_t>(static_cast<uint32_t>(v))}; }
    std::atomic<uint64_t> bits_;
    static_assert(std::atomic<uint64_t>::is_always_lock_free, "the worker and the user-interface thread share it without locks");
};

// The point to shoot at, game-window coordinates; (-1,-1) = none, valid only when x > -1 and y > -1.
// Written by the engine: Engine::GetActions (reset at a search start, the gem spot in the gem
// short-cut) and its worker (the search result). Read by the play controller and the display.
extern AtomicPoint TargetPoint;

// 1 while a search runs. Set by Engine::GetActions just before it starts the worker; cleared by the
// worker with memory_order_release as its last act, after it has stored TargetPoint. Whoever reads
// it (the play controller's polling timers, Engine::GetActions) loads it with memory_order_acquire
// and reads TargetPoint only after seeing it clear.
extern std::atomic<uint8_t> EngineBusy;

// A free gem spot to shoot at, (-1,-1) = none. Written by the reader's gem-spot detectors (reset by
// each reading); read by the engine (it replaces the search) and the play controller.
extern Point GemTargetPoint;

// 1 when the options dialog closed with OK. Set by the options dialog; read and cleared by the
// engine, which then searches anew.
extern uint8_t OptionsChanged;

// The board points whose colour matches the ball about to be shot, one per pixel, rows from top to
// bottom and left to right within a row. Filled by the reader on every reading in play; copied by
// the engine.
extern std::vector<Point> SameColourPixels;

// The board points of the four other ball colours, one colour after another in ascending colour
// index, each in the order of SameColourPixels. Filled by the reader; copied by the engine.
extern std::vector<Point> OtherColourPixels;

// The centre of the shooter. Written by the reader (the layout's first guess, then each reading in
// play); copied by the engine.
extern Point ShooterPoint;

// The board rectangle (inclusive corners, game-window coordinates) around the game anchor, 521 x 360
// pixels. Written by the reader's layout; read by the reading, the engine and the display.
extern Rect BoardArea;

// Bytes of the game finder. InGame: the play screen's anchor was found in this reading (cleared at
// the start of each reading). NewWindowPending: a newly found game window still awaits its zoom reset.
// GameAreaInLeftThird: the play-again anchor lay in the left third of the game window, and games are
// not counted. GameFound: the last search succeeded.
extern uint8_t InGame;
extern uint8_t NewWindowPending;
extern uint8_t GameAreaInLeftThird;
extern uint8_t GameFound;

// Latch: the gap-shot colour has been seen on the board in play. Set by a reading in play; cleared by
// a reading off the play screen and by a game search without any anchor.
extern uint8_t GapShotSeen;

// Colour index (1..5, 0 = none) of the last ball template found beside the shooter, and the value it
// had before it last changed.
extern int32_t CurrentBallColour;
extern int32_t PreviousBallColour;
