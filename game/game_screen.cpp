/*
 * Reads the game from a snapshot image of its window. FindGameInSnapshot matches anchor templates
 * in a region that rotates through the window's quarters and middle strips until a game is found,
 * then searches only around the last match. A match sets GameAnchor, and SetLayout places every
 * element's rectangle at fixed offsets from it. ReadSnapshot must follow a found anchor: it runs
 * the element detectors in order, writing 'X' or '.' per element into a state string, and in the
 * game reads the shot colour and fills the same-colour and other-colour pixel lists for the
 * engine. The score and token readers recognise digits at fixed offsets from the anchor.
 */
#include "game/game_screen.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/settings_values.h"
#include "res/resource.h"
#include "screen/colour.h"
#include "screen/crop.h"
#include "screen/glyph_table.h"
#include "screen/lit_pixels.h"
#include "screen/match.h"

// The anchor search's region choice: 1 to 6 cycle over quarters and middle strips, and 7 searches
// around LastAnchorMatch once a game was found; from 0 the first search takes phase 1.
int32_t SearchPhase = 0;
Point LastAnchorMatch{0, 0};
// Set by each FindGameInSnapshot to whether the resize marker was found; ResizeMarkerPoint changes
// only when it was.
uint8_t ResizePending = 0;
Point ResizeMarkerPoint{0, 0};
Rect GameWindowRect;
Rect PreviousGameWindowRect;
uint32_t NewWindowTick = 0;
Rect BoardImageRect;

// Indexed by colour numbers 1 to 5, as BallTemplateOrder's colour fields give them; the loops in
// this file run over c = 1..5 only, so entries 0 and 6 are not read here.
const CxColorRef BallColourTable[7] = {CxRgb(0, 0, 0),     CxRgb(191, 145, 5),  CxRgb(224, 9, 40), CxRgb(24, 110, 255),
                                       CxRgb(66, 203, 42), CxRgb(164, 80, 255), CxRgb(0, 0, 0)};
// Second-choice shades per colour, counted by ChooseShotColour with tolerance 7 only when the
// primary shade counts nothing near the shooter.
const CxColorRef BallColourFallbackTable[7] = {CxRgb(0, 0, 0),     CxRgb(154, 140, 31), CxRgb(146, 31, 44), CxRgb(60, 101, 185),
                                               CxRgb(56, 112, 40), CxRgb(164, 80, 255), CxRgb(0, 0, 0)};

// FindBallColour tries these in this order and takes the first that matches; the second field is
// the colour number into BallColourTable.
const BallTemplateRef BallTemplateOrder[19] = {
    {IDB_REF_BALL_BLUE_1, 3},   {IDB_REF_BALL_BLUE_2, 3},   {IDB_REF_BALL_BLUE_3, 3},   {IDB_REF_BALL_RED_1, 2},
    {IDB_REF_BALL_RED_2, 2},    {IDB_REF_BALL_RED_3, 2},    {IDB_REF_BALL_RED_4, 2},    {IDB_REF_BALL_YELLOW_1, 1},
    {IDB_REF_BALL_YELLOW_2, 1}, {IDB_REF_BALL_YELLOW_3, 1}, {IDB_REF_BALL_YELLOW_4, 1}, {IDB_REF_BALL_YELLOW_5, 1},
    {IDB_REF_BALL_YELLOW_6, 1}, {IDB_REF_BALL_GREEN_1, 4},  {IDB_REF_BALL_GREEN_2, 4},  {IDB_REF_BALL_GREEN_3, 4},
    {IDB_REF_BALL_GREEN_4, 4},  {IDB_REF_BALL_PURPLE_1, 5}, {IDB_REF_BALL_PURPLE_2, 5},
};

namespace {

constexpr CxColorRef kBlack = CxRgb(0, 0, 0);
constexpr CxColorRef kWhite = CxRgb(255, 255, 255);
// The play-again confirmation: the caption's dark letters (or black ones) and the button's orange.
constexpr CxColorRef kCaptionDark = CxRgb(33, 33, 33);
constexpr CxColorRef kPlayAgainOrange = CxRgb(255, 150, 0);
// The token screen's digits.
constexpr CxColorRef kTokenInk = CxRgb(36, 35, 35);

// The anchors searched after the play-again caps, in order, with the offset from the template's
// centre to the game anchor; the play screen's sets InGame.
struct AnchorTemplate {
    uint16_t id;
    Point offset;
    bool inGame;
};
// The first match in this order wins; the sponsor tag's offset puts the anchor 193 pixels left of
// and 7 below the match, so a match at (400, 100) gives the anchor (207, 107).
constexpr AnchorTemplate kAnchorTemplates[] = {
    {IDB_REF_PLAY_ANCHOR, {0, 0}, true},         {IDB_REF_TITLE_ANCHOR, {0, 0}, false}, {IDB_REF_READY_ANCHOR, {0, 0}, false},
    {IDB_REF_HELP_ANCHOR, {0, 0}, false},        {IDB_REF_HELP2_ANCHOR, {0, 0}, false}, {IDB_REF_SPONSOR_TAG, {-193, 7}, false},
    {IDB_REF_LEVEL_CLEAR_ANCHOR, {0, 0}, false},
};

// Offsets of the laid-out elements from the anchor.
struct LayoutRow {
    int32_t element;
    int32_t left, top, right, bottom;
};
// Each row gives an element index and its rectangle's edges relative to the anchor. With the
// anchor at (500, 200), element 13 lies at (533, 209, 610, 234).
constexpr LayoutRow kLayout[] = {
    {12, -130, 324, -84, 365}, {13, 33, 9, 110, 34},    {14, -24, -21, 96, 24}, {15, 113, 333, 195, 357},
    {16, 45, 30, 125, 58},     {17, 59, 238, 220, 278}, {19, 66, 39, 109, 74},  {20, 31, 184, 63, 221},
    {21, -413, 30, -373, 70},  {22, 56, 329, 101, 369}, {23, -69, 54, -42, 80}, {24, -407, 306, -381, 328},
    {25, 62, 326, 85, 348},    {26, 46, 132, 68, 159},
};

// Writes one element's character; a negative position is ignored as well.
void SetState(StateString& state, int32_t position, char value) {
    // A string shorter than its 28 positions keeps its length.
    if (position >= 0 && static_cast<size_t>(position) < state.size()) state[static_cast<size_t>(position)] = value;
}

}  // namespace

// Every rectangle is reset to kUnlaidRect first, so an element missing from kLayout never keeps a
// stale rectangle; the board area and shooter are written only when their pointers are given.
void LayoutElements(Point anchor, Rect rects[kElementCount], Rect* boardArea, Point* shooter) {
    const int32_t ox = anchor.x, oy = anchor.y;
    for (int32_t i = 0; i < kElementCount; ++i) rects[i] = kUnlaidRect;
    for (const LayoutRow& row : kLayout) rects[row.element] = {ox + row.left, oy + row.top, ox + row.right, oy + row.bottom};
    if (boardArea) *boardArea = {ox - 426, oy + 27, ox + 94, oy + 386};
    if (shooter) *shooter = {ox - 144, oy + 204};
}

// Phases 1 to 4 are the window's quarters, 5 a 60-pixel vertical strip through its middle and 6 a
// 60-pixel horizontal one. Any other phase, 7 included, is a 50-pixel square around m: m = (300,
// 120) gives (275, 95, 325, 145).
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

// Steps through 1..6 and wraps back to 1, so from 0 the first search takes 1. A found game forces
// 7 whatever the phase; after 7, a failed search gives 8, which wraps to 1.
int32_t NextSearchPhase(int32_t phase, bool gameFound) {
    int32_t next = phase + 1;
    if (next >= 7) next = 1;
    if (gameFound) next = 7;
    return next;
}

int32_t WantedPageHeight(bool edgeCoreWindow, int32_t markerY, int32_t pageTop) {
    // The page ends 520 pixels below the resize marker.
    return edgeCoreWindow ? markerY - pageTop + 520 : 600;
}

// The frame is the window minus the page. The height is fixed first, with the width set to 848
// plus 5 in the same step; only a page of the wanted height has its width set to exactly 848.
// Window 1000x700, page 980x600, wanted 620: frame 20x100, new size 873x720. True when a resize is
// asked.
bool FitWindowToPage(WindowSize window, WindowSize page, int32_t wantedPageHeight, WindowSize* resized) {
    const int32_t frameWidth = window.width - page.width, frameHeight = window.height - page.height;
    if (page.height != wantedPageHeight) {
        *resized = {frameWidth + 848 + 5, frameHeight + wantedPageHeight};
        return true;
    }
    if (page.width != 848) {
        *resized = {frameWidth + 848, window.height};
        return true;
    }
    return false;
}

// The box's centre, halves rounding toward zero, moved by origin from the cropped image's
// coordinates to the snapshot's. A box (10, 20, 31, 41) with origin (100, 50) gives (120, 80).
Point ShooterFromMarkerBox(const Rect& b, Point origin) {
    return {(b.right - b.left) / 2 + b.left + origin.x, (b.bottom - b.top) / 2 + b.top + origin.y};
}

// Tries colours 1 to 5 and returns the first whose shade counts more in the 100-pixel square round
// the shooter than in the 30-pixel square round the found ball q. A zero count near the shooter is
// redone with the fallback shade, still compared against the primary count near the ball. Without
// a surplus the previous colour is kept.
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

// Every element stays unlaid until SetLayout runs.
GameScreen::GameScreen(TemplateSource templates) : Templates(std::move(templates)) {
    for (Rect& r : ElementRects) r = kUnlaidRect;
}

// Depends on GameAnchor. FindGameInSnapshot calls it after each match, which also undoes the
// rectangles that some detectors rewrite.
void GameScreen::SetLayout() {
    LayoutElements(GameAnchor, ElementRects, &BoardArea, &ShooterPoint);
}

bool GameScreen::HasWindow() const {
    return GameWindow != nullptr;
}

// An anchor with either coordinate 0 counts as not found; FindGameInSnapshot writes {0, 0} on
// failure.
bool GameScreen::IsReady() const {
    return GameWindow != nullptr && GameAnchor.x != 0 && GameAnchor.y != 0;
}

// ---- Looking at the snapshot ----

bool GameScreen::FindIn(const CxImage& area, const Rect& r, uint16_t id, Point* at, int32_t percent) const {
    // Without a template source, or for an id it has no image for, nothing is found. A negative
    // percent uses MatchImage, otherwise the tolerant match; both use the current MatchTolerance.
    const CxImage* templ = Templates ? Templates(id) : nullptr;
    if (!templ) return false;
    Point found;
    const bool matched = percent >= 0 ? MatchImageTolerant(area, *templ, MatchTolerance, percent, &found)
                                      : MatchImage(area, *templ, MatchTolerance, &found);
    if (!matched) return false;
    *at = {found.x + r.left, found.y + r.top};
    return true;
}

bool GameScreen::Find(uint16_t id, const Rect& r, Point* at, int32_t percent) const {
    CxImage area;
    // Crops r from the snapshot on every call; FindFirst and SearchAnchor crop once for several
    // templates.
    CropImage(SnapshotImage, r, &area);
    return FindIn(area, r, id, at, percent);
}

bool GameScreen::FindFirst(std::initializer_list<uint16_t> ids, const Rect& r, Point* at) const {
    CxImage area;
    CropImage(SnapshotImage, r, &area);
    for (uint16_t id : ids)
        if (FindIn(area, r, id, at)) return true;
    return false;
}

uint32_t GameScreen::CountColour(CxColorRef colour, const Rect& r, int32_t tolerance) const {
    CxImage area;
    CropImage(SnapshotImage, r, &area);
    return CountColourInImage(area, colour, tolerance);
}

// ---- Game finding ----

bool GameScreen::ConfirmPlayAgain(Point at) const {
    // A cap match counts only when the caption to its right holds at least 50 dark or 50 black
    // pixels and the patch below or the one above holds at least 10 orange ones. The orange test
    // uses whatever MatchTolerance the caller has set.
    const int32_t x = at.x, y = at.y;
    const Rect caption{x + 35, y - 8, x + 140, y + 10};
    if (CountColour(kCaptionDark, caption, 5) < 50 && CountColour(kBlack, caption, 5) < 50) return false;
    const Rect below{x + 20, y + 12, x + 30, y + 28}, above{x + 20, y - 23, x + 30, y - 7};
    if (CountColour(kPlayAgainOrange, below, MatchTolerance) < 10 && CountColour(kPlayAgainOrange, above, MatchTolerance) < 10)
        return false;
    return true;
}

bool GameScreen::SearchAnchor(const Rect& region, int32_t windowWidth) {
    // Every anchor is searched in the same region: cut it once.
    CxImage area;
    CropImage(SnapshotImage, region, &area);
    Point at;
    // Every match, confirmed or not, is kept in LastAnchorMatch for the phase-7 search.
    auto found = [&](uint16_t id) {
        if (!FindIn(area, region, id, &at)) return false;
        LastAnchorMatch = at;
        return true;
    };
    // The caps are matched at tolerance 35, the other anchors at 25.
    MatchToleranceScope tolerance(35);
    // Reset on each search: it is 1 only after a confirmed cap left of the window's first third.
    GameAreaInLeftThird = 0;
    for (uint16_t id : {IDB_REF_PLAY_AGAIN_CAP_1, IDB_REF_PLAY_AGAIN_CAP_2, IDB_REF_PLAY_AGAIN_CAP_3}) {
        if (!found(id)) continue;
        // Only the first play-again cap found is confirmed.
        if (ConfirmPlayAgain(at)) {
            GameAreaInLeftThird = at.x < windowWidth / 3;
            GameAnchor = at;
            return true;
        }
        break;
    }
    tolerance.Set(25);
    for (const AnchorTemplate& anchor : kAnchorTemplates) {
        if (!found(anchor.id)) continue;
        GameAnchor = {at.x + anchor.offset.x, at.y + anchor.offset.y};
        // Any other anchor leaves InGame as it was.
        if (anchor.inGame) InGame = 1;
        return true;
    }
    return false;
}

bool GameScreen::FindGameInSnapshot() {
    // The phase advances before the region is chosen. The first call therefore searches phase 1,
    // and a call after a found game searches around the last match.
    const int32_t width = GameWindowRect.right - GameWindowRect.left, height = GameWindowRect.bottom - GameWindowRect.top;
    SearchPhase = NextSearchPhase(SearchPhase, GameFound != 0);
    const Rect region = AnchorSearchRegion(SearchPhase, width, height, LastAnchorMatch);

    const Rect whole = NormalizeRectToOrigin(GameWindowRect);
    Point marker;
    {
        const MatchToleranceScope tolerance(25);
        // The marker is sought in a 55-pixel strip at the window's right edge between y 70 and
        // 375, at tolerance 25 and percent 15. This happens whether or not the anchor is then
        // found.
        ResizePending = Find(IDB_REF_RESIZE_MARKER, {whole.right - 55, 70, whole.right, 375}, &marker, 15);
    }
    if (ResizePending) ResizeMarkerPoint = marker;

    // On failure the anchor becomes {0, 0}, which IsReady treats as not found. GameFound is
    // cleared, so the following calls cycle the regions again.
    if (!SearchAnchor(region, width)) {
        GapShotSeen = 0;
        GameAnchor = {0, 0};
        GameFound = 0;
        return false;
    }
    SetLayout();
    GameFound = 1;
    return true;
}

// ---- Element detectors ----

char GameScreen::DetectSimple(std::initializer_list<uint16_t> ids, int32_t element) {
    // 'X' when any of the templates is found in the element's rectangle at tolerance 25; the
    // character goes into the state string.
    const MatchToleranceScope tolerance(25);
    Point at;
    return FindFirst(ids, ElementRects[element], &at) ? 'X' : '.';
}

// Matches at tolerance 35. A found spot leaves GemTargetPoint as it was, so an earlier target
// stays in place.
char GameScreen::DetectGemSpot(uint16_t id, int32_t element) {
    const MatchToleranceScope tolerance(35);
    Point at;
    const Rect& r = ElementRects[element];
    if (Find(id, r, &at)) return 'X';
    // The spot's usual patch is gone: something to shoot at lies there.
    GemTargetPoint = RectCentre(r.left, r.top, r.right, r.bottom);
    return '.';
}

char GameScreen::DetectElement13() {
    return DetectSimple({IDB_REF_START, IDB_REF_START_HOVER}, ElementButton13);
}

char GameScreen::DetectElement14() {
    const MatchToleranceScope tolerance(25);
    Point at;
    if (!FindFirst({IDB_REF_NEXT, IDB_REF_NEXT_HOVER}, ElementRects[ElementButton14], &at)) return '.';
    // Narrows the rectangle round the found button, so the next read searches only there until
    // SetLayout runs again. A match at (600, 300) leaves (595, 291, 678, 311).
    ElementRects[ElementButton14] = {at.x - 5, at.y - 9, at.x + 78, at.y + 11};
    return 'X';
}

char GameScreen::DetectElement15() {
    return DetectSimple({IDB_REF_SKIP, IDB_REF_SKIP_HOVER}, ElementButton15);
}
char GameScreen::DetectElement16() {
    return DetectSimple({IDB_REF_PLAY, IDB_REF_PLAY_HOVER}, ElementButton16);
}

char GameScreen::DetectElement17() {
    Rect& r = ElementRects[ElementPlayAgain];
    Point at;
    MatchToleranceScope tolerance(25);
    // Tries next-level, then again, then the play-again cap; each found button rewrites the
    // rectangle around itself.
    if (FindFirst({IDB_REF_NEXT_LEVEL, IDB_REF_NEXT_LEVEL_HOVER}, r, &at)) {
        r = {at.x + 15, at.y - 9, at.x + 93, at.y + 13};
        return 'X';
    }
    if (FindFirst({IDB_REF_AGAIN}, r, &at)) {
        r = {at.x - 33, at.y - 9, at.x + 33, at.y + 9};
        return 'X';
    }
    // The play-again confirmation's orange count takes this tolerance too.
    tolerance.Set(35);
    const int32_t ox = GameAnchor.x, oy = GameAnchor.y;
    // Widens the rectangle round the anchor before the cap search, so a failed search leaves this
    // wide rectangle rather than the earlier one.
    r = {ox - 82, oy - 66, ox + 216, oy + 86};
    if (!FindFirst({IDB_REF_PLAY_AGAIN_CAP_1, IDB_REF_PLAY_AGAIN_CAP_2, IDB_REF_PLAY_AGAIN_CAP_3}, r, &at) ||
        !ConfirmPlayAgain(at))
        return '.';
    r = {at.x + 30, at.y - 12, at.x + 152, at.y + 15};
    return 'X';
}

char GameScreen::DetectElement19() {
    return DetectSimple({IDB_REF_FRUIT_MARKER}, ElementFruitMarker19);
}
char GameScreen::DetectElement20() {
    return DetectSimple({IDB_REF_GEM_MARKER}, ElementFruitMarker20);
}
char GameScreen::DetectElement21() {
    return DetectGemSpot(IDB_REF_GEM_SPOT_21, ElementGemSpot21);
}
char GameScreen::DetectElement22() {
    return DetectGemSpot(IDB_REF_GEM_SPOT_22, ElementGemSpot22);
}
char GameScreen::DetectElement23() {
    return DetectGemSpot(IDB_REF_GEM_SPOT_23, ElementGemSpot23);
}
char GameScreen::DetectElement24() {
    return DetectGemSpot(IDB_REF_GEM_SPOT_24, ElementGemSpot24);
}
char GameScreen::DetectElement25() {
    return DetectGemSpot(IDB_REF_GEM_SPOT_25, ElementGemSpot25);
}
char GameScreen::DetectElement26() {
    return DetectSimple({IDB_REF_GEM_WAIT}, ElementGemWait);
}

// ---- Screen reading ----

StateString GameScreen::ReadSnapshot() {
    // Fills positions in a fixed order. Each fruit or gem marker is detected before the spots it
    // gates, and IsShowing reads it back from the state being built.
    StateString state = BlankStateString;
    SetState(state, ElementButton13, DetectElement13());
    SetState(state, ElementButton14, DetectElement14());
    SetState(state, ElementButton15, DetectElement15());
    SetState(state, ElementButton16, DetectElement16());
    SetState(state, ElementPlayAgain, DetectElement17());
    // Outside the game only the buttons are read, the gap-shot flag is reset and the pixel lists
    // are left untouched.
    if (InGame) {
        if (PlayForFruits) {
            SetState(state, ElementFruitMarker20, DetectElement20());
            SetState(state, ElementFruitMarker19, DetectElement19());
        }
        if (IsShowing(state, ElementFruitMarker19)) {
            SetState(state, ElementGemSpot21, DetectElement21());
            SetState(state, ElementGemSpot22, DetectElement22());
        }
        if (IsShowing(state, ElementFruitMarker20)) {
            SetState(state, ElementGemWait, DetectElement26());
            SetState(state, ElementGemSpot23, DetectElement23());
            SetState(state, ElementGemSpot24, DetectElement24());
            SetState(state, ElementGemSpot25, DetectElement25());
        }
        // Once more than 5 gap-shot pixels are seen on the board, the flag stays set until the
        // anchor is lost or the game is left.
        if (PlayForGapShots && !GapShotSeen) {
            if (CountColour(GapShotColour, BoardArea, 5) > 5) GapShotSeen = 1;
        }
        const bool waitForGem = PlayForFruits && IsShowing(state, ElementGemWait) && IsNoPoint(GemTargetPoint);
        // The engine's lists are emptied while waiting for a gem target or for the first gap shot;
        // otherwise the shot colour is read and both lists are filled.
        if (waitForGem || (PlayForGapShots && !GapShotSeen)) {
            SameColourPixels.clear();
            OtherColourPixels.clear();
        } else {
            // A colour of 0 (no marker or no ball) makes CollectColourPixels empty both lists.
            const int32_t colour = GetShotColour();
            CollectColourPixels(colour, &SameColourPixels);
        }
    } else {
        GapShotSeen = 0;
    }
    ScreenLastState = state;
    return state;
}

int32_t GameScreen::GetShotColour() {
    CxImage marker;
    CropImage(SnapshotImage, BoardArea, &marker);
    // Masks the marker colour at tolerance 3 against black. A box of all -1 is taken as no marker
    // and gives colour 0.
    MaskColourInImage(marker, ShooterMarkerColour, kBlack, 3);
    const Rect box = BoundingBoxOfLitPixels(marker);
    if (RectEqual(box, Rect{-1, -1, -1, -1})) return 0;
    // ShooterPoint is updated from the marker even when no ball is found next.
    ShooterPoint = ShooterFromMarkerBox(box, {BoardArea.left, BoardArea.top});
    const Point s = ShooterPoint;
    // The ball is sought in a 60-pixel square round the shooter; FindBallColour also updates
    // CurrentBallColour and PreviousBallColour.
    const Point q = FindBallColour({s.x - 30, s.y - 30, s.x + 30, s.y + 30});
    if (IsNoPoint(q)) return 0;
    // Adapts CountColour's argument order to the counter that ChooseShotColour takes.
    const ColourCounter count = [this](CxColorRef colour, int32_t tolerance, const Rect& r) {
        return CountColour(colour, r, tolerance);
    };
    return ChooseShotColour(count, s, q, PreviousBallColour);
}

Point GameScreen::FindBallColour(const Rect& r) {
    // Ball templates match at tolerance 65.
    const MatchToleranceScope tolerance(65);
    for (const BallTemplateRef& t : BallTemplateOrder) {
        Point at;
        if (!Find(t.resourceId, r, &at)) continue;
        // Previous holds the colour before the latest change, so matching the same colour again
        // keeps it; ChooseShotColour falls back to it.
        if (CurrentBallColour != t.colour) {
            PreviousBallColour = CurrentBallColour;
            CurrentBallColour = t.colour;
        }
        return at;
    }
    return kNoPoint;
}

void GameScreen::CollectColourPixels(int32_t colour, std::vector<Point>* out) {
    // Both lists are emptied first, so an invalid colour or a null out leaves them empty.
    if (out) out->clear();
    OtherColourPixels.clear();
    if (!out || colour < 1 || colour > 5) return;
    CxImage board;
    CropImage(SnapshotImage, BoardArea, &board);
    auto collect = [&](int32_t c, std::vector<Point>* into) {
        CxImage mask;
        MaskImage(board, BallColourTable[c], kBlack, 15, &mask);
        CollectLitPixels(mask, {BoardArea.left, BoardArea.top}, into);
    };
    collect(colour, out);
    // The pixels of every other colour are appended to OtherColourPixels in colour order. Each
    // mask uses tolerance 15, and the board's top-left turns pixels into snapshot coordinates.
    for (int32_t other = 1; other <= 5; ++other)
        if (other != colour) collect(other, &OtherColourPixels);
}

// ---- Score and token readers ----

std::string GameScreen::ReadNumberText(int32_t glyphSetId, const Rect& r, CxColorRef ink, CxColorRef background) {
    // Set up again on each read with the anchor and glyph set. Glyph parts are cropped from the
    // snapshot, and a part counts only when the crop gives a valid image.
    TextReader.Init(GameWindow, GameAnchor.x, GameAnchor.y, glyphSetId);
    const GlyphCapture capture = [this](const Rect& part, CxImage* image) {
        CropImage(SnapshotImage, part, image);
        return image->IsValid();
    };
    return TextReader.ReadText(capture, r, ink, background, nullptr, 25, 1, true);
}

int32_t GameScreen::ReadScore() {
    const int32_t ox = GameAnchor.x, oy = GameAnchor.y;
    // The score box lies left of and above the anchor: an anchor at (600, 400) gives (397, 229,
    // 494, 252), white digits on black.
    return TextRecog::ToNumber(ReadNumberText(kGlyphSetScore, {ox - 203, oy - 171, ox - 106, oy - 148}, kWhite, kBlack));
}

int32_t GameScreen::ReadTokens() {
    const int32_t ox = GameAnchor.x, oy = GameAnchor.y;
    return TextRecog::ToNumber(ReadNumberText(kGlyphSetTokens, {ox - 1, oy - 11, ox + 349, oy + 27}, kTokenInk, kWhite));
}

GameScreen::~GameScreen() {
    // Releases the window snapshot only when a release function was set.
    if (releaseWindowSnapshot_) releaseWindowSnapshot_();
}

#ifndef _WIN32
// Elsewhere there are no bitmap resources to search.
GameScreen::GameScreen() : GameScreen(TemplateSource{}) {}
#endif
