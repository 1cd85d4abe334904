// The miniature board's arithmetic: where the board picture and the element thumbnails go inside
// the display, how a game-window point maps into it, and the hint arrow's blink. Portable; the
// window that paints it is tarvo_display_win.h. User-interface thread only.
#pragma once

#include <array>
#include <cstdint>

#include "game/game_state.h"
#include "screen/geometry.h"

// Top-left corner of the board picture inside the display, and the largest size it is drawn at.
constexpr Point BoardOrigin{1, 6};
constexpr int32_t kBoardPictureMaxWidth = 210;
constexpr int32_t kBoardPictureMaxHeight = 160;
// The hint picture is drawn with its top-left corner this far up and left of the hint point.
constexpr int32_t kHintPictureOffset = 12;
// Pictures of the hint: the arrow and the frame (MarkerIndex values).
constexpr int32_t kMarkerArrow = 128;
constexpr int32_t kMarkerFrame = 129;

// Elements whose captured picture can stand in for the board: the game's buttons 12..17.
constexpr int32_t kThumbnailFirst = 12;
constexpr int32_t kThumbnailLast = 17;

constexpr int32_t kHintCount = 5;
using HintArray = std::array<Point, kHintCount>;
using MarkerArray = std::array<Point, kStateLength>;

// Sets the five points to (-1,-1).
void ClearHints(HintArray& hints);
// One point per screen element: the top-left corner of its thumbnail and its hint position.
MarkerArray MarkerPositions();

// The size the board picture of an inclusive board rectangle is drawn at: its own, at most
// 210 x 160. Zero when the rectangle is empty (no board captured yet).
struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
};
PictureSize BoardPictureSize(const Rect& board);

// A game-window point in the display's client coordinates, at the board picture's scale; (-1,-1)
// when the board rectangle is empty.
Point ScaleToMiniature(Point target, const Rect& board);

// The element whose thumbnail replaces the board picture: the first of 12..17 recognised in the
// state string, or -1.
int32_t ThumbnailElement(const StateString& state);

// The blink of the hint picture, shared by every paint and hint of the program's one display.
// BlinkPhase: with AlwaysHint on, the picture is drawn only on paints that find it 0.
// BlinkCount: paints since the last SetHint. PrevHints: the points the last SetHint left.
extern uint8_t BlinkPhase;
extern int32_t BlinkCount;
extern HintArray PrevHints;

// The hint of an action list: only the first action counts; ActionShoot maps the target into the
// miniature, an element index takes that element's marker point, an empty list leaves no hint.
// Resets BlinkCount; a hint that differs from the previous one restarts the blink at phase 0.
void SetHintPoints(HintArray& hints, const ActionList& actions, Point target, const Rect& board, const MarkerArray& markers);

// One paint's hint pictures (their top-left corners) in the order to draw; afterwards the points
// are emptied once the blink is over (or at once with AlwaysHint off), and the blink steps on.
// Called only on paints that show a reading.
struct HintDraws {
    std::array<Point, kHintCount> at{};
    int32_t count = 0;
};
HintDraws PaintHintPoints(HintArray& hints, bool alwaysHint);
