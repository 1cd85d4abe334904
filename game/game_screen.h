// The game reader: where the game is (its browser window and anchor), the 28 screen elements laid
// out around the anchor, one reading of the screen into a StateString with the shot colour and the
// board's pixel lists, the clicks that carry out an action list, and the score and token readers.
//
// Portable (game_screen.cpp): everything that looks at pixels. One game search takes one picture of
// the game window, SnapshotImage, and every later look of that search and of the reading after it
// (template searches, colour counts, masks, the glyph reader) is cut from it: the anchor search, the
// element detectors, the shot colour, the pixel lists, the score and token readers. Templates come
// through Templates, so tests hand the reader pictures and reference files instead of a screen.
//
// Windows only (game_screen_win.cpp, declared here so the header reads the same everywhere): the
// window (finding it, zoom reset, resize, foreground), taking the snapshot, the clicks, and the
// window-system pictures of the miniature board.
//
// Rectangles are (left, top, right, bottom) with both corners inclusive, in game-window
// coordinates (from the top-left corner of the window's outer rectangle). User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "screen/geometry.h"
#include "screen/textrecog.h"
#include "screen/ximage.h"

// The platform's window handle type (STRICT), named without <windows.h>.
struct HWND__;

class ActionRules;

// StateString positions and the elements they stand for.
enum ScreenElement : int32_t {
    ElementButtonSlot = 12,  // laid out, never detected
    ElementButton13 = 13,    // buttons on the game's pages
    ElementButton14 = 14,
    ElementButton15 = 15,
    ElementButton16 = 16,
    ElementPlayAgain = 17,  // the game-over screen's play-again button
    ElementTokens = 18,     // the token screen: no layout and no detector
    ElementFruitMarker19 = 19,
    ElementFruitMarker20 = 20,
    ElementGemSpot21 = 21,
    ElementGemSpot22 = 22,
    ElementGemSpot23 = 23,
    ElementGemSpot24 = 24,
    ElementGemSpot25 = 25,
    ElementGemWait = 26,
};
constexpr int32_t kElementCount = 28;

// The rectangle every element has before (and, without a layout row, after) the layout.
constexpr Rect kUnlaidRect{0, 10, 0, 10};

// Process-wide values of the game finder (all 0 at start; see FindGame).
extern int32_t SearchPhase;      // 1..7, the region of the anchor search
extern Point LastAnchorMatch;    // centre of the last anchor template found
extern uint8_t ResizePending;    // the resize marker was found in the last snapshot
extern Point ResizeMarkerPoint;  // centre of its last match
extern Rect GameWindowRect;      // the game window's outer rectangle, read by each search
extern Rect PreviousGameWindowRect;
extern uint32_t NewWindowTick;  // tick count when a new game window was seen
// The rectangle of the last board capture.
extern Rect BoardImageRect;

// Ball colours by index 1..5 (entries 0 and 6 are black, never used), as the platform's COLORREF.
extern const CxColorRef BallColourTable[7];
extern const CxColorRef BallColourFallbackTable[7];
constexpr CxColorRef ShooterMarkerColour = CxRgb(165, 201, 84);
constexpr CxColorRef GapShotColour = CxRgb(255, 79, 11);

// A reference picture by its id (res/resource.h, IDB_REF_...); null or an empty image when there is
// none, which no search finds.
using TemplateSource = std::function<const CxImage*(uint16_t id)>;

// The ball templates in the order they are tried, with the colour each one decides.
struct BallTemplateRef {
    uint16_t resourceId;
    int32_t colour;
};
extern const BallTemplateRef BallTemplateOrder[19];

// Lays out the 28 element rectangles, the board and the first guess of the shooter around the
// anchor (ox, oy).
void LayoutElements(Point anchor, Rect rects[kElementCount], Rect* boardArea, Point* shooter);

// The anchor search region of a phase 1..7 in a window of width x height; phase 7 is the 51 x 51
// square around lastMatch. Divisions truncate toward zero.
Rect AnchorSearchRegion(int32_t phase, int32_t width, int32_t height, Point lastMatch);
// The phase after `phase`: one step on, 7 wraps to 1, and 7 whenever the game was found.
int32_t NextSearchPhase(int32_t phase, bool gameFound);

// The resize of a Chromium or Edge window whose page does not fit: the page child is to be 848 wide
// and WantedPageHeight high. Sizes are outer width and height.
struct WindowSize {
    int32_t width, height;
};
// 600 for a Chromium page; for Edge's core window, whose top lies pageTop below the window's top,
// 520 below the resize marker's centre (window coordinates).
int32_t WantedPageHeight(bool edgeCoreWindow, int32_t markerY, int32_t pageTop);
// The window's new size: first the height, with the window five pixels wider than 848 plus its
// frame; once the height is right, the width alone at the window's own height. False when the page
// already fits, and nothing is resized.
bool FitWindowToPage(WindowSize window, WindowSize page, int32_t wantedPageHeight, WindowSize* resized);

// The shooter's centre from the marker's lit box b in a board capture whose top-left is origin.
Point ShooterFromMarkerBox(const Rect& b, Point origin);

// Counts the pixels of a colour within a tolerance in a rectangle of the frozen screen.
using ColourCounter = std::function<uint32_t(CxColorRef colour, int32_t tolerance, const Rect& r)>;
// The colour to shoot, given the shooter (sx, sy) and the ball template found beside it at q: the
// lowest colour whose pixels around the shooter outnumber those around q; previous when none does.
int32_t ChooseShotColour(const ColourCounter& count, Point shooter, Point q, int32_t previous);

class GameScreen {
public:
    using Window = HWND__*;

    // Windows: the templates are the program's bitmap resources. Elsewhere there are none until
    // Templates is set.
    GameScreen();
    explicit GameScreen(TemplateSource templates);
    virtual ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // The browser's top-level window that shows the game; null = none.
    Window GameWindow = nullptr;
    // The glyph reader of the score and token readers.
    TextRecog TextReader;
    // Game-window coordinates of the matched anchor template; (0, 0) = not found.
    Point GameAnchor{0, 0};
    // Indexed by ScreenElement number.
    Rect ElementRects[kElementCount];
    // Where the searches get their templates.
    TemplateSource Templates;
    // The game window as the last search saw it, pixel (0, 0) at the top-left corner of its outer
    // rectangle: the window snapshot (one pixel wider and taller than the window), made into an image
    // once per search. 24-bit above 8 bits per pixel, else a palette image.
    CxImage SnapshotImage;

    // Lays out ElementRects, BoardArea and the first ShooterPoint from GameAnchor.
    void SetLayout();

    // ---- Game finding ----
    // Windows: the window search, a new or resized window, the zoom reset and resize, then
    // TakeSnapshot and FindGameInSnapshot. While the primary button is down nothing is searched and
    // the last answer stands.
    bool FindGame();
    bool FindGameWindow();
    // Windows: WindowSnapshot of GameWindow, and SnapshotImage made from it.
    void TakeSnapshot();
    // The search's part on SnapshotImage, for a window of GameWindowRect's size: the next search
    // phase, the resize marker at the window's right edge, the anchor in the phase's region and,
    // when found, the layout. Sets GameFound; clears GapShotSeen and GameAnchor when no anchor shows.
    bool FindGameInSnapshot();
    bool HasWindow() const;
    bool IsReady() const;
    bool IsGameForeground() const;  // Windows
    void BringToFront() const;      // Windows

    // Element detectors on SnapshotImage: "X" showing, "." not.
    char DetectElement13();
    char DetectElement14();
    char DetectElement15();
    char DetectElement16();
    char DetectElement17();
    char DetectElement19();
    char DetectElement20();
    char DetectElement21();
    char DetectElement22();
    char DetectElement23();
    char DetectElement24();
    char DetectElement25();
    char DetectElement26();

    // ---- Screen reading ----
    // Windows: FindGame, the primary-button rule, ReadSnapshot, then the board picture and the
    // element thumbnails.
    StateString ReadScreen();
    // The reading's part on SnapshotImage, after a search that found the game: the detectors, the
    // gap-shot latch, the shot colour and the pixel lists. Writes and returns ScreenLastState.
    // GemTargetPoint is (-1,-1) and InGame as the search left it.
    StateString ReadSnapshot();
    int32_t GetShotColour();
    Point FindBallColour(const Rect& r);
    void CollectColourPixels(int32_t colour, std::vector<Point>* out);
    // Windows: BoardImage and ElementThumbnails, cut from SnapshotImage.
    void UpdateBoardImage(const Rect& r);
    void CaptureElementImages(StateString state);

    // Action execution (Windows): RunActions on the game window and the mouse.
    bool ExecuteActions(const ActionList& actions, const ActionRules& rules);

    // Score and token readers, on SnapshotImage.
    int32_t ReadScore();
    int32_t ReadTokens();

    // The play-again confirmation beside a match of a play-again cap at (x, y), with MatchTolerance
    // as the orange count's tolerance.
    bool ConfirmPlayAgain(Point at) const;

private:
    // Template id in r of SnapshotImage with MatchTolerance (and percent % of its pixels allowed to
    // miss when percent >= 0); *at is the match centre in game-window coordinates.
    bool Find(uint16_t id, const Rect& r, Point* at, int32_t percent = -1) const;
    // The same in area, the part r already cut from SnapshotImage.
    bool FindIn(const CxImage& area, const Rect& r, uint16_t id, Point* at, int32_t percent = -1) const;
    // The templates in order in the rectangle; the first found gives *at.
    bool FindFirst(std::initializer_list<uint16_t> ids, const Rect& r, Point* at) const;
    uint32_t CountColour(CxColorRef colour, const Rect& r, int32_t tolerance) const;
    std::string ReadNumberText(int32_t glyphSetId, const Rect& r, CxColorRef ink, CxColorRef background);
    char DetectSimple(std::initializer_list<uint16_t> ids, int32_t element);
    char DetectGemSpot(uint16_t id, int32_t element);
    bool SearchAnchor(const Rect& region, int32_t windowWidth);
    void ResizeGameWindow();  // Windows
    void ResetZoom();         // Windows

    // Windows: the window snapshot belongs to the reader and goes with it; the Windows constructor
    // sets this, the destructor calls it.
    std::function<void()> releaseWindowSnapshot_;
};
