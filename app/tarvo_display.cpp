/*
 * Keeps the miniature board's geometry and hint state. MarkerPositions gives each element a fixed
 * spot, BoardPictureSize and ScaleToMiniature map game-window points into the picture, and
 * ThumbnailElement picks a button element to show instead of the board. SetHintPoints fills the
 * hint array from an action list and restarts the blink count. Each paint then calls
 * PaintHintPoints, which reports the pictures to draw, clears spent points and flips BlinkPhase;
 * all three share BlinkPhase, BlinkCount and PrevHints.
 */
#include "app/tarvo_display.h"

#include <algorithm>
#include <cmath>
#include <limits>

uint8_t BlinkPhase = 0;
int32_t BlinkCount = 0;
HintArray PrevHints{};

void ClearHints(HintArray& hints) {
    hints.fill(kNoPoint);
}

MarkerArray MarkerPositions() {
    MarkerArray markers{};
    for (int32_t i = 0; i < kStateLength; ++i) {
        // Elements 0 to 11 sit on a four-wide grid of 16-pixel cells, so element 5 goes to (32,
        // 24). Elements 12 and 17 share (60, 60), and the rest share (60, 80).
        if (i <= 11)
            markers[i] = {(i % 4 + 1) * 16, (i / 4) * 16 + 8};
        else if (i == 12 || i == 17)
            markers[i] = {60, 60};
        else
            markers[i] = {60, 80};
    }
    return markers;
}

PictureSize BoardPictureSize(const Rect& board) {
    // The rectangle is inclusive, hence the +1; 64 bits keep extreme coordinates from overflowing.
    const int64_t w = int64_t{board.right} - board.left + 1;
    const int64_t h = int64_t{board.bottom} - board.top + 1;
    // An inverted or empty rectangle gives size zero.
    if (w <= 0 || h <= 0) return {};
    // Each side is capped on its own: a 300 x 100 board draws at 210 x 100.
    return {static_cast<int32_t>(std::min<int64_t>(w, kBoardPictureMaxWidth)),
            static_cast<int32_t>(std::min<int64_t>(h, kBoardPictureMaxHeight))};
}

Point ScaleToMiniature(Point target, const Rect& board) {
    const PictureSize size = BoardPictureSize(board);
    // An empty rectangle has no scale: dividing by its width would give no number.
    if (size.width == 0) return kNoPoint;
    const double w = static_cast<double>(board.right) - board.left + 1;
    const double h = static_cast<double>(board.bottom) - board.top + 1;
    // For a board {0, 0, 419, 319}, the size is 210 x 160 and the scale is 0.5, so the target
    // (100, 50) maps to (51, 31).
    const double x = (size.width / w) * (static_cast<double>(target.x) - board.left) + BoardOrigin.x;
    const double y = (size.height / h) * (static_cast<double>(target.y) - board.top) + BoardOrigin.y;
    // Far-off targets still give a point (off the control), never an out-of-range conversion.
    auto toInt = [](double v) { return static_cast<int32_t>(std::trunc(std::clamp(v, -1.0e9, 1.0e9))); };
    return {toInt(x), toInt(y)};
}

int32_t ThumbnailElement(const StateString& state) {
    for (int32_t i = kThumbnailFirst; i <= kThumbnailLast; ++i)
        if (static_cast<size_t>(i) < state.size() && state[static_cast<size_t>(i)] == 'X') return i;
    return -1;
}

void SetHintPoints(HintArray& hints, const ActionList& actions, Point target, const Rect& board, const MarkerArray& markers) {
    BlinkCount = 0;
    ClearHints(hints);
    if (!actions.empty()) {
        const int32_t action = actions.front();
        if (action == ActionShoot)
            hints[0] = ScaleToMiniature(target, board);
        else if (action >= 0 && action < kStateLength)  // no marker outside the 28 elements
            hints[0] = markers[static_cast<size_t>(action)];
    }
    for (int32_t k = 0; k < kHintCount; ++k)
        if (hints[k].x != PrevHints[k].x || hints[k].y != PrevHints[k].y) BlinkPhase = 0;
    PrevHints = hints;
}

HintDraws PaintHintPoints(HintArray& hints, bool alwaysHint) {
    HintDraws draws;
    for (Point& p : hints) {
        if (!IsValidPoint(p)) continue;
        // With AlwaysHint on, the picture is drawn on every other paint; with it off, it is drawn
        // once.
        if (BlinkPhase == 0 || !alwaysHint)
            draws.at[static_cast<size_t>(draws.count++)] = {p.x - kHintPictureOffset, p.y - kHintPictureOffset};
        // The check comes before the increment, so with AlwaysHint on the points are cleared on
        // the seventh paint after SetHintPoints, when BlinkCount is 6.
        if (BlinkCount > 5 || !alwaysHint) p = kNoPoint;
    }
    // Saturates: a display left alone for ages keeps counting as "long over".
    if (BlinkCount < std::numeric_limits<int32_t>::max()) ++BlinkCount;
    // The phase alternates between 0 and 1 on each paint.
    BlinkPhase = static_cast<uint8_t>(1 - BlinkPhase);
    return draws;
}
