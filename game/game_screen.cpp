#include "game/game_screen.h"

#include <algorithm>
#include <climits>

#include "game/play_flags.h"
#include "game/settings_values.h"

int32_t SearchPhase = 0;
Point LastAnchorMatch{0, 0};
uint8_t ResizePending = 0;
Point ResizeMarkerPoint{0, 0};
Rect GameWindowRect;
Rect PreviousGameWindowRect;
uint32_t NewWindowTick = 0;
Rect BoardImageRect;

const CxColorRef BallColourTable[7] = {CxRgb(0, 0, 0),     CxRgb(191, 145, 5),  CxRgb(224, 9, 40), CxRgb(24, 110, 255),
                                       CxRgb(66, 203, 42), CxRgb(164, 80, 255), CxRgb(0, 0, 0)};
const CxColorRef BallColourFallbackTable[7] = {CxRgb(0, 0, 0),     CxRgb(154, 140, 31), CxRgb(146, 31, 44), CxRgb(60, 101, 185),
                                               CxRgb(56, 112, 40), CxRgb(164, 80, 255), CxRgb(0, 0, 0)};

const BallTemplateRef BallTemplateOrder[19] = {
    {179, 3}, {188, 3}, {191, 3}, {180, 2}, {184, 2}, {195, 2}, {200, 2}, {181, 1}, {183, 1}, {189, 1},
    {192, 1}, {194, 1}, {198, 1}, {182, 4}, {190, 4}, {193, 4}, {199, 4}, {196, 5}, {197, 5},
};

namespace {

// Offsets of the laid-out elements from the anchor.
struct LayoutRow {
    int32_t element;
    int32_t left, top, right, bottom;
};
constexpr LayoutRow kLayout[] = {
    {12, -130, 324, -84, 365}, {13, 33, 9, 110, 34},    {14, -24, -21, 96, 24}, {15, 113, 333, 195, 357},
    {16, 45, 30, 125, 58},     {17, 59, 238, 220, 278}, {19, 66, 39, 109, 74},  {20, 31, 184, 63, 221},
    {21, -413, 30, -373, 70},  {22, 56, 329, 101, 369}, {23, -69, 54, -42, 80}, {24, -407, 306, -381, 328},
    {25, 62, 326, 85, 348},    {26, 46, 132, 68, 159},
};

// Rows of a 24-bit image from the top: the image stores them bottom-up.
template <class Visit>
void ForEachLitPixel(const CxImage& image, Visit visit) {
    if (!image.IsValid() || image.IsIndexed() || image.GetBpp() != 24) return;
    const uint32_t width = image.GetWidth(), height = image.GetHeight();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* p = image.GetBits(height - 1 - y);
        for (uint32_t x = 0; x < width; ++x, p += 3)
            if (p[0] | p[1] | p[2]) visit(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
}

}  // namespace

void LayoutElements(Point anchor, Rect rects[kElementCount], Rect* boardArea, Point* shooter) {
    const int32_t ox = anchor.x, oy = anchor.y;
    for (int32_t i = 0; i < kElementCount; ++i) rects[i] = kUnlaidRect;
    for (const LayoutRow& row : kLayout) rects[row.element] = {ox + row.left, oy + row.top, ox + row.right, oy + row.bottom};
    if (boardArea) *boardArea = {ox - 426, oy + 27, ox + 94, oy + 386};
    if (shooter) *shooter = {ox - 144, oy + 204};
}

Rect AnchorSearchRegion(int32_t phase, int32_t w, int32_t h, Point m) {
    switch (phase) {
        case 1:
            return {0, 0, w / 2, h / 2};
        case 2:
            return {w / 2, 0, w, h / 2};
        case 3:
            return {0, h / 2, w / 2, h};
        case 4:
            return {w / 2, h / 2, w, h};
        case 5:
            return {w / 2 - 30, 0, w / 2 + 30, h};
        case 6:
            return {0, h / 2 - 30, w, h / 2 + 30};
        default:
            return {m.x - 25, m.y - 25, m.x + 25, m.y + 25};
    }
}

int32_t NextSearchPhase(int32_t phase, bool gameFound) {
    int32_t next = phase + 1;
    if (next >= 7) next = 1;
    if (gameFound) next = 7;
    return next;
}

Rect BoundingBoxOfLitPixels(const CxImage& image) {
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    ForEachLitPixel(image, [&](int32_t x, int32_t y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    });
    if (maxX < 0) return {-1, -1, -1, -1};
    return {minX, minY, maxX + 1, maxY + 1};
}

void CollectLitPixels(const CxImage& image, std::vector<Point>* out, bool local) {
    if (!out) return;
    const Point offset = local ? Point{0, 0} : Point{BoardArea.left, BoardArea.top};
    ForEachLitPixel(image, [&](int32_t x, int32_t y) { out->push_back({x + offset.x, y + offset.y}); });
}

Point ShooterFromMarkerBox(const Rect& b, Point origin) {
    return {(b.right - b.left) / 2 + b.left + origin.x, (b.bottom - b.top) / 2 + b.top + origin.y};
}

int32_t ChooseShotColour(const ColourCounter& count, Point s, Point q, int32_t previous) {
    const Rect nearShooter{s.x - 50, s.y - 50, s.x + 50, s.y + 50};
    const Rect nearBall{q.x - 15, q.y - 15, q.x + 15, q.y + 15};
    for (int32_t c = 1; c <= 5; ++c) {
        int64_t n = count(BallColourTable[c], 16, nearShooter);
        if (n == 0) n = count(BallColourFallbackTable[c], 7, nearShooter);
        const int64_t m = count(BallColourTable[c], 16, nearBall);
        // Signed: a count beside the ball above the one round the shooter is no surplus.
        if (n - m > 0) return c;
    }
    return previous;
}

unsigned ActionPauseMs() {
    const int64_t ms = int64_t{PlaySpeed} * 301;
    return static_cast<unsigned>(std::clamp<int64_t>(ms, 0, UINT_MAX));
}

bool RunActions(const ActionList& actions, ActionTarget& target) {
    if (!target.IsReady() || target.IsPrimaryButtonDown()) return true;
    if (actions.empty()) return true;
    size_t done = 0;
    for (const int32_t code : actions) {
        if (!AutoPlaying) break;
        if (!AlwaysPlayAgain && code == ElementPlayAgain && !PlayHintMode) break;
        if (!target.IsGameForeground()) break;
        if (code == ActionShoot) {
            const Point t = target.Target();
            const Rect r{t.x - 3, t.y - 3, t.x + 3, t.y + 3};
            if (target.IsPointInWindow(r.left, r.top) && target.IsPointInWindow(r.right, r.bottom)) target.Click(r, 20, 100);
        } else if (code >= 0 && code < kElementCount) {
            // Only an element with a layout can be clicked: one without keeps a rectangle with no
            // inside, whose click would land on its corner.
            const Rect r = target.ElementRect(code);
            if (r.right > r.left && r.bottom > r.top && target.IsPointInWindow(r.left, r.top) &&
                target.IsPointInWindow(r.right, r.bottom))
                target.Click(r, 20, 0);
        }
        ++done;
        if (done < actions.size()) target.Wait(ActionPauseMs());
    }
    return true;
}

GameScreen::GameScreen() {
    for (Rect& r : ElementRects) r = kUnlaidRect;
}

void GameScreen::SetLayout() {
    LayoutElements(GameAnchor, ElementRects, &BoardArea, &ShooterPoint);
}

#ifndef _WIN32
// The Windows build's destructor also deletes the window snapshot.
GameScreen::~GameScreen() = default;
#endif
