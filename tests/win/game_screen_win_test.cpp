// The game reader on the practice game's screens: first on pictures of the game painted by a window
// of this process (any screen, gem or shot situation the board's art can draw), then end to end on
// the practice board running as its own process: finding it, reading it, clicking its buttons, its
// zoom reset and its resize.
#include "game/game_screen_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/gdi_win.h"
#include "game/settings_values.h"
#include "res/resource.h"
#include "screen/capture_win.h"
#include "screen/geometry_win.h"
#include "screen/match.h"
#include "screen/window_search_win.h"
#include "tests/core/action_rules_fake.h"
#include "tests/process_state.h"
#include "tests/state_string.h"
#include "tests/win/board_process.h"
#include "tests/win/test_window.h"
#include "tools/board/art.h"
#include "tools/board/browser.h"
#include "tools/board/canvas.h"
#include "tools/board/layout.h"
#include "tools/board/references.h"

using namespace practice;

namespace {

// Stage point (x, y) is the game-window point (x + 25, y + 116) in every browser kind.
constexpr Point kStageOffset{25, 116};
Point W(Point stage) {
    return {stage.x + kStageOffset.x, stage.y + kStageOffset.y};
}
Rect W(Rect r) {
    return {r.left + kStageOffset.x, r.top + kStageOffset.y, r.right + kStageOffset.x, r.bottom + kStageOffset.y};
}

// Every process-wide value as at start-up, with fruit play on.
void ResetReader() {
    ResetProcessState();
    PlayForFruits = 1;
}

// Readings until the game search has found the game (the search regions take up to six calls, and
// the picture of a board in another process reaches the screen a moment after the board drew it);
// the state the last one read.
StateString ReadUntilFound(GameScreen& screen) {
    StateString state;
    WaitFor([&] {
        state = screen.ReadScreen();
        return GameFound != 0;
    });
    return state;
}

// Whether the window shows the reference picture anywhere, as this reader's templates find it.
bool Shows(HWND window, WORD id) {
    SnapshotWindow(window, &WindowSnapshot);
    RECT r{};
    GetWindowRect(window, &r);
    POINT at{};
    const MatchToleranceScope tolerance(25);
    return FindResourceTemplate(window, id, &at, 0, 0, r.right - r.left, r.bottom - r.top, false, false);
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

void SetPrimaryButton(bool down) {
    SendLeftButton(down);
    WaitFor([down] { return (GetAsyncKeyState(VK_LBUTTON) < 0) == down; }, 2000);
}

// A browser window of this process showing a picture of the practice game.
class PaintedGame {
public:
    explicit PaintedGame(int width = 850, int height = 673, int x = 20, int y = 20)
        : browser_(BrowserKind::Chrome, width, height),
          window_({x, y, x + width, y + height}, WS_POPUP | WS_VISIBLE, "TarvoPaintedGame", "Practice game",
                  [this](HDC dc, const RECT&) { Paint(dc); }) {}

    HWND hwnd() const { return window_.hwnd(); }
    const Canvas& picture() const { return picture_; }

    // Shows the stage view; touch may draw over the window picture before it goes on the screen.
    void Show(const StageView& view, const std::function<void(Canvas&)>& touch = {}) {
        RenderStage(view, stage_);
        browser_.Render(stage_, picture_);
        if (touch) touch(picture_);
        window_.Flush();
    }

private:
    void Paint(HDC dc) const {
        if (picture_.Width() == 0) return;
        const BITMAPINFO info = TopDownBitmapInfo(picture_.Width(), picture_.Height(), 24);
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(picture_.Width()), static_cast<DWORD>(picture_.Height()), 0, 0, 0,
                          static_cast<UINT>(picture_.Height()), picture_.Bytes(), &info, DIB_RGB_COLORS);
    }

    BrowserView browser_;
    Canvas stage_;
    Canvas picture_;
    TestWindow window_;
};

// A play screen with a little of everything, away from the markers and spots.
StageView PlayView(int level, int current = 3, int next = 1) {
    StageView v;
    v.screen = Screen::Play;
    v.level = level;
    v.score = 40210;
    v.chain = {{120, 147, 1}, {142, 147, 2}, {164, 147, 3}, {186, 147, 4}, {208, 147, 5}, {230, 147, 5}};
    v.shots = {{400, 300, 2}};
    v.current = current;
    v.next = next;
    return v;
}

StageView ScreenView(Screen screen, int level = 1, std::optional<Point> mouse = std::nullopt) {
    StageView v;
    v.screen = screen;
    v.level = level;
    v.score = 40210;
    v.mouse = mouse;
    return v;
}

// The mouse position from which a button's second look (template id) was cut.
std::optional<Point> HoverFor(int id) {
    return ReferenceView(*FindReference(id)).mouse;
}

Point Centre(const Rect& r) {
    return RectCentre(r.left, r.top, r.right, r.bottom);
}

class GameScreenWin : public testing::Test {
protected:
    void SetUp() override {
        ResetReader();
        if (GetAsyncKeyState(VK_LBUTTON) < 0) SetPrimaryButton(false);
    }
    void TearDown() override { ResetReader(); }
};

}  // namespace

TEST_F(GameScreenWin, EveryScreenReadsAsTheGameIsDesigned) {
    const Point A = kAnchorA, P = kAnchorP;
    struct Case {
        const char* name;
        StageView view;
        Point anchor;  // stage
        std::string state;
        Rect button;  // stage rectangle of the drawn button, where one shows
        int gemElement = 0;
    } cases[] = {
        {"sponsor", ScreenView(Screen::Sponsor), A, StateWith({15}), kButtonSkip},
        {"sponsor, mouse on SKIP", ScreenView(Screen::Sponsor, 1, HoverFor(171)), A, StateWith({15}), kButtonSkip},
        {"title", ScreenView(Screen::Title), A, StateWith({16}), kButtonPlay},
        {"title, mouse on PLAY", ScreenView(Screen::Title, 1, HoverFor(168)), A, StateWith({16}), kButtonPlay},
        {"help", ScreenView(Screen::Help), A, StateWith({14}), kButtonNext},
        {"help, mouse on NEXT", ScreenView(Screen::Help, 1, HoverFor(174)), A, StateWith({14}), kButtonNext},
        {"help 2", ScreenView(Screen::Help2), A, StateWith({14}), kButtonNext},
        {"ready", ScreenView(Screen::Ready), A, StateWith({13}), kButtonStart},
        {"ready, mouse on START", ScreenView(Screen::Ready, 1, HoverFor(187)), A, StateWith({13}), kButtonStart},
        {"play, classic", PlayView(1), A, StateWith({}), {}},
        {"play, fruit", PlayView(2), A, StateWith({19, 21, 22}), {}},
        {"play, gems", PlayView(3), A, StateWith({20, 23, 24, 25}), {}},
        {"game over", ScreenView(Screen::GameOver), P, StateWith({17}), kButtonPlayAgain},
        {"game over, fruit level", ScreenView(Screen::GameOverFruit, 2), P, StateWith({17}), kButtonPlayAgain},
        {"game over, gem level", ScreenView(Screen::GameOverGems, 3), P, StateWith({17}), kButtonPlayAgain},
        {"level clear", ScreenView(Screen::LevelClear), P, StateWith({17}), kButtonNextLevel},
        {"level clear, mouse on NEXT LEVEL", ScreenView(Screen::LevelClear, 2, HoverFor(178)), P, StateWith({17}),
         kButtonNextLevel},
        {"round clear", ScreenView(Screen::RoundClear, 3), P, StateWith({17}), kButtonAgain},
    };
    PaintedGame game;
    GameScreen screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Show(c.view);
        const StateString state = ReadUntilFound(screen);
        ASSERT_TRUE(GameFound);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(*ScreenLastState, c.state);
        EXPECT_EQ(screen.GameAnchor.x, W(c.anchor).x);
        EXPECT_EQ(screen.GameAnchor.y, W(c.anchor).y);
        EXPECT_EQ(InGame != 0, c.view.screen == Screen::Play);
        EXPECT_EQ(MatchTolerance, 0);
        EXPECT_TRUE(IsNoPoint(GemTargetPoint));
        EXPECT_EQ(screen.HasWindow(), true);
        EXPECT_EQ(screen.GameWindow, game.hwnd());
        // The button the reader would press lies on the drawn one.
        for (int e = 12; e <= 17; ++e)
            if (state[static_cast<size_t>(e)] == 'X') {
                EXPECT_TRUE(Inside(screen.ElementRects[e], W(c.button))) << "element " << e;
            }
        // Every detector leaves the tolerance at 0, found or not.
        using Detector = char (GameScreen::*)();
        const Detector detectors[] = {&GameScreen::DetectElement13, &GameScreen::DetectElement14, &GameScreen::DetectElement15,
                                      &GameScreen::DetectElement16, &GameScreen::DetectElement17, &GameScreen::DetectElement19,
                                      &GameScreen::DetectElement20, &GameScreen::DetectElement21, &GameScreen::DetectElement22,
                                      &GameScreen::DetectElement23, &GameScreen::DetectElement24, &GameScreen::DetectElement25,
                                      &GameScreen::DetectElement26};
        for (Detector d : detectors) {
            MatchTolerance = 99;
            const char answer = (screen.*d)();
            EXPECT_TRUE(answer == 'X' || answer == '.');
            EXPECT_EQ(MatchTolerance, 0);
        }
    }
}

TEST_F(GameScreenWin, TheMovedButtonRectanglesSitOnTheTemplateFound) {
    PaintedGame game;
    GameScreen screen;
    game.Show(ScreenView(Screen::Help));
    ReadUntilFound(screen);
    // 173 is centred at (470, 42) on the stage: rectangle 14 = (x-5, y-9, x+78, y+11).
    const Point n = W(kNextCap);
    EXPECT_TRUE(RectEqual(screen.ElementRects[14], Rect{n.x - 5, n.y - 9, n.x + 78, n.y + 11}));
    game.Show(ScreenView(Screen::GameOver));
    ReadUntilFound(screen);
    // The play-again cap is the anchor: rectangle 17 = (x+30, y-12, x+152, y+15).
    const Point p = W(kAnchorP);
    EXPECT_TRUE(RectEqual(screen.ElementRects[17], Rect{p.x + 30, p.y - 12, p.x + 152, p.y + 15}));
    game.Show(ScreenView(Screen::RoundClear, 3));
    ReadUntilFound(screen);
    const Point a = W(kAgainCentre);
    EXPECT_TRUE(RectEqual(screen.ElementRects[17], Rect{a.x - 33, a.y - 9, a.x + 33, a.y + 9}));
}

TEST_F(GameScreenWin, APlayAgainCapWithoutItsDarkCaptionIsNoPlayAgainButton) {
    PaintedGame game;
    GameScreen screen;
    // The caption "PLAY AGAIN" painted over in the pill's colour: the cap still matches, the count fails.
    const auto noCaption = [](Canvas& c) {
        const Point p = W(kAnchorP);
        c.FillRect(p.x + 35, p.y - 8, p.x + 140, p.y + 10, {200, 200, 200});
    };
    game.Show(ScreenView(Screen::GameOver), noCaption);
    for (int i = 0; i < 8; ++i) screen.ReadScreen();
    EXPECT_FALSE(GameFound);
    EXPECT_EQ(MatchTolerance, 0);  // the cap's search and the anchors' after it
    EXPECT_TRUE(PointEqual(screen.GameAnchor, Point{0, 0}));
    // The cap's own match was still written down.
    EXPECT_EQ(LastAnchorMatch.x, W(kAnchorP).x);
    EXPECT_EQ(LastAnchorMatch.y, W(kAnchorP).y);
    // The detector on the laid-out page says the same.
    game.Show(ScreenView(Screen::GameOver));
    ReadUntilFound(screen);
    ASSERT_TRUE(GameFound);
    game.Show(ScreenView(Screen::GameOver), noCaption);
    screen.TakeSnapshot();
    screen.SetLayout();
    EXPECT_EQ(screen.DetectElement17(), '.');
    EXPECT_EQ(MatchTolerance, 0);
}

TEST_F(GameScreenWin, PlayAgainInTheLeftThirdOfTheWindow) {
    // The cap sits at x = 425 of the window: the left third of a window 1279 wide (426) but not of
    // one 1275 wide (425). (The snapshot takes one pixel more than the window: it must stay on the
    // screen, 1280 wide.)
    for (int width : {1279, 1275}) {
        SCOPED_TRACE(width);
        ResetReader();
        PaintedGame game(width, 673, 0, 20);
        GameScreen screen;
        game.Show(ScreenView(Screen::GameOver));
        ReadUntilFound(screen);
        ASSERT_TRUE(GameFound);
        EXPECT_EQ(screen.GameAnchor.x, 425);
        EXPECT_EQ(GameAreaInLeftThird, width == 1279 ? 1 : 0);
    }
}

TEST_F(GameScreenWin, GemSpotsWithoutTheirPatchAreShotAt) {
    PaintedGame game;
    GameScreen screen;
    struct Case {
        const char* name;
        int level, gemElement;
        bool hideSpot21;
        std::string state;
        int target;  // the element whose centre is GemTargetPoint, 0 = none
    } cases[] = {
        {"fruit, gem at 21", 2, 21, false, StateWith({19, 22}), 21},
        {"fruit, gem at 22", 5, 22, false, StateWith({19, 21}), 22},
        {"fruit, 21 and 22 both empty: the later call wins", 5, 22, true, StateWith({19}), 22},
        {"gems, gem at 23", 3, 23, false, StateWith({20, 24, 25}), 23},
        {"gems, gem at 24", 6, 24, false, StateWith({20, 23, 25}), 24},
        {"gems, gem at 25", 3, 25, false, StateWith({20, 23, 24}), 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageView v = PlayView(c.level);
        v.gemElement = c.gemElement;
        game.Show(v, [&](Canvas& canvas) {
            if (!c.hideSpot21) return;
            const Rect r = W(kRect21);
            canvas.FillRect(r.left, r.top, r.right, r.bottom, {0, 0, 0});
        });
        const StateString state = ReadUntilFound(screen);
        EXPECT_EQ(state, c.state);
        const Point want = Centre(screen.ElementRects[c.target]);
        EXPECT_EQ(GemTargetPoint.x, want.x);
        EXPECT_EQ(GemTargetPoint.y, want.y);
        // A gem to shoot at: the lists are filled as usual.
        EXPECT_FALSE(SameColourPixels.empty());
    }
    // Without fruit play nothing of the fruit levels is looked at.
    PlayForFruits = 0;
    StageView v = PlayView(2);
    v.gemElement = 21;
    game.Show(v);
    EXPECT_EQ(ReadUntilFound(screen), StateWith({}));
    EXPECT_TRUE(IsNoPoint(GemTargetPoint));
}

TEST_F(GameScreenWin, WhileAGemIsAwaitedWithEveryPatchInPlaceNothingIsShot) {
    PaintedGame game;
    GameScreen screen;
    StageView v = PlayView(3);
    v.gemWait = true;
    game.Show(v);
    SameColourPixels = {{1, 1}};
    OtherColourPixels = {{2, 2}};
    EXPECT_EQ(ReadUntilFound(screen), StateWith({20, 23, 24, 25, 26}));
    EXPECT_TRUE(SameColourPixels.empty());
    EXPECT_TRUE(OtherColourPixels.empty());
    // One patch gone: its spot is the target and the lists fill.
    v.gemElement = 24;
    game.Show(v);
    EXPECT_EQ(ReadUntilFound(screen), StateWith({20, 23, 25, 26}));
    EXPECT_EQ(GemTargetPoint.x, Centre(screen.ElementRects[24]).x);
    EXPECT_FALSE(SameColourPixels.empty());
}

TEST_F(GameScreenWin, TheShotColourAndThePixelListsInPlay) {
    PaintedGame game;
    GameScreen screen;
    game.Show(PlayView(1, 3, 1));
    ReadUntilFound(screen);
    ASSERT_TRUE(InGame);
    const Point shooter = W(kShooter);
    EXPECT_EQ(ShooterPoint.x, shooter.x);
    EXPECT_EQ(ShooterPoint.y, shooter.y);
    // The template found beside the shooter is the next ball's; the colour left round it is shot.
    EXPECT_EQ(CurrentBallColour, 1);
    EXPECT_EQ(PreviousBallColour, 0);
    EXPECT_EQ(screen.GetShotColour(), 3);
    EXPECT_EQ(MatchTolerance, 0);

    const Canvas& picture = game.picture();
    auto colourOf = [&](Point p) {
        const Rgb c = picture.Get(p.x, p.y);
        for (int k = 1; k <= 5; ++k) {
            const CxColorRef t = BallColourTable[k];
            if (std::abs(c.r - CxRed(t)) <= 15 && std::abs(c.g - CxGreen(t)) <= 15 && std::abs(c.b - CxBlue(t)) <= 15) return k;
        }
        return 0;
    };
    // Every board pixel of a ball colour is in exactly one list, in rows, the others by colour.
    std::vector<size_t> perColour(6, 0);
    for (int y = BoardArea.top; y <= BoardArea.bottom; ++y)
        for (int x = BoardArea.left; x <= BoardArea.right; ++x) ++perColour[static_cast<size_t>(colourOf({x, y}))];
    ASSERT_GT(perColour[3], 0u);
    EXPECT_EQ(SameColourPixels.size(), perColour[3]);
    EXPECT_EQ(OtherColourPixels.size(), perColour[1] + perColour[2] + perColour[4] + perColour[5]);
    for (size_t i = 0; i < SameColourPixels.size(); ++i) {
        const Point p = SameColourPixels[i];
        ASSERT_EQ(colourOf(p), 3) << i;
        if (i) {
            const Point q = SameColourPixels[i - 1];
            ASSERT_TRUE(q.y < p.y || (q.y == p.y && q.x < p.x)) << i;
        }
    }
    int last = 0;
    for (const Point& p : OtherColourPixels) {
        const int k = colourOf(p);
        ASSERT_NE(k, 3);
        ASSERT_GE(k, last);
        last = k;
    }
    // The board picture of this reading.
    EXPECT_TRUE(RectEqual(BoardImageRect, BoardArea));
    ASSERT_NE(BoardImage.GetSafeHandle(), nullptr);
    EXPECT_EQ(BoardImage.GetSize().cx, 521);
    EXPECT_EQ(BoardImage.GetSize().cy, 360);
    // Another next ball: the colours move on.
    game.Show(PlayView(1, 4, 2));
    screen.ReadScreen();
    EXPECT_EQ(CurrentBallColour, 2);
    EXPECT_EQ(PreviousBallColour, 1);
    EXPECT_EQ(screen.GetShotColour(), 4);
}

TEST_F(GameScreenWin, AMarkerWithoutABallBesideItMovesTheShooterButShootsNothing) {
    PaintedGame game;
    GameScreen screen;
    game.Show(PlayView(1, 0, 0));
    ShooterPoint = {1, 1};
    SameColourPixels = {{1, 1}};
    ReadUntilFound(screen);
    EXPECT_EQ(ShooterPoint.x, W(kShooter).x);
    EXPECT_EQ(ShooterPoint.y, W(kShooter).y);
    EXPECT_EQ(screen.GetShotColour(), 0);
    EXPECT_TRUE(SameColourPixels.empty());
    EXPECT_TRUE(OtherColourPixels.empty());
}

TEST_F(GameScreenWin, GapShotsLatchAtSixPixelsAndDropOffThePlayScreen) {
    PlayForGapShots = 1;
    PaintedGame game;
    GameScreen screen;
    auto withGapPixels = [](int n) {
        return [n](Canvas& c) {
            for (int i = 0; i < n; ++i) c.Set(W(kBoardArea).left + 200 + 3 * i, W(kBoardArea).top + 300, {255, 79, 11});
        };
    };
    game.Show(PlayView(1), withGapPixels(5));
    ReadUntilFound(screen);
    EXPECT_EQ(GapShotSeen, 0);
    EXPECT_TRUE(SameColourPixels.empty());
    game.Show(PlayView(1), withGapPixels(6));
    screen.ReadScreen();
    EXPECT_EQ(GapShotSeen, 1);
    EXPECT_FALSE(SameColourPixels.empty());
    game.Show(PlayView(1));  // the latch holds
    screen.ReadScreen();
    EXPECT_EQ(GapShotSeen, 1);
    EXPECT_FALSE(SameColourPixels.empty());
    // The game's own "GAP SHOT" text is enough too; the title screen drops the latch.
    game.Show(ScreenView(Screen::Title));
    ReadUntilFound(screen);
    EXPECT_EQ(GapShotSeen, 0);
    StageView v = PlayView(1);
    v.gapShot = true;
    game.Show(v);
    ReadUntilFound(screen);
    EXPECT_EQ(GapShotSeen, 1);
}

TEST_F(GameScreenWin, NoGameLeavesThePreviousReadingInPlace) {
    GameScreen screen;
    {
        PaintedGame game;
        game.Show(PlayView(1));
        ReadUntilFound(screen);
        ASSERT_FALSE(SameColourPixels.empty());
    }
    const std::vector<Point> kept = SameColourPixels;
    // A window without the game: no anchor anywhere.
    PaintedGame blank;
    blank.Show(ScreenView(Screen::Title), [](Canvas& c) { c.FillRect(0, 0, c.Width() - 1, c.Height() - 1, {90, 90, 90}); });
    for (int i = 0; i < 7; ++i) EXPECT_EQ(screen.ReadScreen(), BlankStateString);
    EXPECT_EQ(SameColourPixels.size(), kept.size());
    EXPECT_FALSE(GameFound);
    EXPECT_FALSE(screen.IsReady());
}

TEST_F(GameScreenWin, WhileTheButtonIsHeldTheLastReadingComesBack) {
    PaintedGame game;
    GameScreen screen;
    game.Show(ScreenView(Screen::Title));
    // Out of the way of every window, then pressed: the very first reading is blank.
    SetCursorPos(1275, 1019);
    SetPrimaryButton(true);
    EXPECT_EQ(screen.ReadScreen(), BlankStateString);
    SetPrimaryButton(false);
    ASSERT_EQ(ReadUntilFound(screen), StateWith({16}));
    game.Show(ScreenView(Screen::Ready));
    SetPrimaryButton(true);
    const HBITMAP snapshot = WindowSnapshot;
    EXPECT_TRUE(screen.FindGame());
    EXPECT_EQ(WindowSnapshot, snapshot);
    EXPECT_EQ(screen.ReadScreen(), StateWith({16}));
    SetPrimaryButton(false);
    EXPECT_EQ(ReadUntilFound(screen), StateWith({13}));
}

TEST_F(GameScreenWin, TheFirstPictureOfAnElementIsKept) {
    for (CTransBmp& thumbnail : ElementThumbnails) thumbnail.DeleteObject();
    PaintedGame game;
    GameScreen screen;
    game.Show(ScreenView(Screen::Title));
    ReadUntilFound(screen);
    const HBITMAP first = ElementThumbnails[16].GetSafeHandle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ElementThumbnails[16].GetSize().cx, 81);
    EXPECT_EQ(ElementThumbnails[16].GetSize().cy, 29);
    EXPECT_EQ(ElementThumbnails[15].GetSafeHandle(), nullptr);
    game.Show(ScreenView(Screen::Title, 1, HoverFor(168)));
    ReadUntilFound(screen);
    EXPECT_EQ(ElementThumbnails[16].GetSafeHandle(), first);
}

TEST_F(GameScreenWin, TheScoreIsReadFromTheEndScreen) {
    PaintedGame game;
    GameScreen screen;
    struct Case {
        Screen end;
        int level;
        int score;
    } cases[] = {{Screen::GameOver, 1, 40210}, {Screen::LevelClear, 1, 7}, {Screen::GameOverGems, 3, 9876543}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        StageView v = ScreenView(c.end, c.level);
        v.score = c.score;
        game.Show(v);
        ASSERT_EQ(ReadUntilFound(screen)[17], 'X');
        EXPECT_EQ(screen.ReadScore(), c.score);
        EXPECT_EQ(screen.TextReader.GlyphSetId(), 2002);
        // No token glyph is known: the token reader finds no digit.
        EXPECT_EQ(screen.ReadTokens(), 0);
        EXPECT_EQ(screen.TextReader.GlyphSetId(), 2001);
        EXPECT_EQ(screen.ReadScore(), c.score);
    }
    // A score box without ink reads 0.
    game.Show(ScreenView(Screen::GameOver), [](Canvas& canvas) {
        const Rect r = W(kScoreRect);
        canvas.FillRect(r.left, r.top, r.right, r.bottom, {0, 0, 0});
    });
    ReadUntilFound(screen);
    EXPECT_EQ(screen.ReadScore(), 0);
}

TEST_F(GameScreenWin, AWindowOverTheAnchorMakesTheSearchLetGoOfIt) {
    PaintedGame game;
    GameScreen screen;
    game.Show(ScreenView(Screen::Title));
    ReadUntilFound(screen);
    ASSERT_TRUE(screen.IsReady());
    EXPECT_EQ(LockedGameWindow, nullptr);  // the lock comes with the next search
    // A small window (no candidate) over the anchor's screen point.
    const POINT at = ScreenPointOfWindowPoint(game.hwnd(), screen.GameAnchor.x, screen.GameAnchor.y);
    {
        TestWindow cover({at.x - 20, at.y - 20, at.x + 20, at.y + 20}, WS_POPUP | WS_VISIBLE, "TarvoCover", "cover");
        SetWindowPos(cover.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        cover.Flush();
        EXPECT_FALSE(screen.FindGameWindow());
        EXPECT_EQ(screen.GameWindow, nullptr);
        EXPECT_FALSE(screen.FindGame());
        EXPECT_TRUE(PointEqual(screen.GameAnchor, Point{0, 0}));
        // Without an anchor the first candidate is taken again, with no point test.
        EXPECT_TRUE(screen.FindGameWindow());
        EXPECT_EQ(screen.GameWindow, game.hwnd());
    }
    // The program's own main window is never the game window.
    MainWindow = game.hwnd();
    screen.FindGameWindow();
    EXPECT_NE(screen.GameWindow, game.hwnd());
    MainWindow = nullptr;
    // Uncovered: found, then locked.
    ReadUntilFound(screen);
    EXPECT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(LockedGameWindow, game.hwnd());
    screen.GameAnchor = {0, 250};
    EXPECT_FALSE(screen.IsReady());
}

// ---- End to end on the practice board process ----

namespace {

// The board's window origin, for log positions.
std::string Field(const char* key, int value) {
    return std::string("\"") + key + "\":" + std::to_string(value);
}

}  // namespace

TEST_F(GameScreenWin, TheBoardIsFoundAndReadOnEachOfItsScreens) {
    const Point A = kAnchorA, P = kAnchorP;
    struct Case {
        const char* args;
        Point anchor;
        std::string state;
    } cases[] = {
        {"--screen sponsor", A, StateWith({15})},
        {"--screen title", A, StateWith({16})},
        {"--screen help", A, StateWith({14})},
        {"--screen help2", A, StateWith({14})},
        {"--screen ready", A, StateWith({13})},
        {"--screen play --level 1", A, StateWith({})},
        {"--screen play --level 2", A, StateWith({19, 21, 22})},
        {"--screen game_over", P, StateWith({17})},
        {"--screen game_over_fruit --level 2", P, StateWith({17})},
        {"--screen game_over_gems --level 3", P, StateWith({17})},
        {"--screen level_clear", P, StateWith({17})},
        {"--screen round_clear --level 3", P, StateWith({17})},
    };
    SetCursorPos(1275, 1019);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Board board(std::string("--pos 30,30 ") + c.args, "reader_screens");
        ASSERT_NE(board.window(), nullptr);
        GameScreen screen;
        const StateString state = ReadUntilFound(screen);
        ASSERT_TRUE(GameFound);
        EXPECT_EQ(screen.GameWindow, board.window());
        EXPECT_EQ(screen.GameAnchor.x, W(c.anchor).x);
        EXPECT_EQ(screen.GameAnchor.y, W(c.anchor).y);
        EXPECT_EQ(state, c.state);
        if (c.state == StateWith({17})) {
            EXPECT_EQ(screen.ReadScore(), 0);  // no game played yet
        }
    }
}

TEST_F(GameScreenWin, ItsClicksLeadTheBoardFromTheFirstScreenIntoPlayAndShoot) {
    Board board("--pos 60,50 --seed 9", "reader_clicks");
    ASSERT_NE(board.window(), nullptr);
    SetForegroundWindow(board.window());
    GameScreen screen;
    const ScriptedActionRules rules;
    int clicks = 0;
    // The screens the clicks lead to, each known by its anchor; one is on the screen before the
    // reading that follows its click (help and help 2 read alike).
    const WORD nextAnchor[] = {IDB_REF_TITLE_ANCHOR, IDB_REF_HELP_ANCHOR, IDB_REF_HELP2_ANCHOR, IDB_REF_READY_ANCHOR,
                               IDB_REF_PLAY_ANCHOR};
    for (int step = 0; step < 5; ++step) {
        const StateString state = ReadUntilFound(screen);
        ASSERT_TRUE(GameFound);
        int button = 0;
        for (int e = 13; e <= 16; ++e)
            if (state[static_cast<size_t>(e)] == 'X') button = e;
        SCOPED_TRACE(testing::Message() << "step " << step << ", button " << button);
        ASSERT_NE(button, 0) << state;
        EXPECT_TRUE(screen.ExecuteActions({button}, rules));
        ASSERT_TRUE(board.WaitForLog("\"hit\":\"button\"", static_cast<size_t>(++clicks)));
        EXPECT_NE(board.Lines("\"hit\":\"button\"").back().find(Field("element", button)), std::string::npos);
        ASSERT_TRUE(WaitFor([&] { return Shows(board.window(), nextAnchor[step]); }));
    }
    ASSERT_TRUE(board.WaitForLog("\"screen\":\"play\""));
    // A shot at a point of the colour to shoot.
    ASSERT_TRUE(WaitFor([&] {
        screen.ReadScreen();
        return InGame && !SameColourPixels.empty();
    }));
    const Point target = SameColourPixels[SameColourPixels.size() / 2];
    TargetPoint.Store(target);
    EXPECT_TRUE(screen.ExecuteActions({ActionShoot}, rules));
    ASSERT_TRUE(board.WaitForLog("\"hit\":\"shot\""));
    const std::string shot = board.Lines("\"hit\":\"shot\"").front();
    const size_t x = shot.find("\"window_x\":"), y = shot.find("\"window_y\":");
    ASSERT_NE(x, std::string::npos);
    EXPECT_NEAR(std::stoi(shot.substr(x + 11)), target.x, 3) << shot;
    EXPECT_NEAR(std::stoi(shot.substr(y + 11)), target.y, 3) << shot;
}

TEST_F(GameScreenWin, ThePlayAgainButtonIsPressedOnlyWhenAllowed) {
    Board board("--pos 60,50 --screen game_over", "reader_again");
    ASSERT_NE(board.window(), nullptr);
    SetForegroundWindow(board.window());
    GameScreen screen;
    ASSERT_EQ(ReadUntilFound(screen), StateWith({17}));
    ScriptedActionRules rules;
    rules.playAgain = false;
    // Nothing clicked: none of the reader's clicks is there once the board has handled all input.
    EXPECT_TRUE(screen.ExecuteActions({17}, rules));
    ASSERT_TRUE(board.SyncInput());
    EXPECT_TRUE(board.Clicks().empty());
    // Autoplay off, or another window in front: nothing either.
    rules.playAgain = true;
    rules.playing = false;
    EXPECT_TRUE(screen.ExecuteActions({17}, rules));
    rules.playing = true;
    {
        TestWindow other({900, 600, 1200, 700}, WS_POPUP | WS_VISIBLE, "TarvoOther", "other");
        SetForegroundWindow(other.hwnd());
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other.hwnd(); }));
        EXPECT_TRUE(screen.ExecuteActions({17}, rules));
    }
    ASSERT_TRUE(board.SyncInput());
    EXPECT_TRUE(board.Clicks().empty());
    SetForegroundWindow(board.window());
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == board.window(); }));
    EXPECT_TRUE(screen.ExecuteActions({17}, rules));
    ASSERT_TRUE(board.WaitForLog("\"hit\":\"button\""));
    EXPECT_NE(board.Lines("\"hit\":\"button\"").front().find(Field("element", 17)), std::string::npos);
    EXPECT_TRUE(board.WaitForLog("\"screen\":\"play\""));
}

TEST_F(GameScreenWin, ANewBrowserWindowGetsItsZoomResetOnce) {
    for (const char* browser : {"chrome", "firefox", "ie", "edge"}) {
        SCOPED_TRACE(browser);
        ResetReader();
        Board board(std::string("--pos 40,40 --zoom 125 --screen title --browser ") + browser, "reader_zoom");
        ASSERT_NE(board.window(), nullptr);
        SetForegroundWindow(board.window());
        GameScreen screen;
        // The zoomed page shows no anchor; the keys go out 3 s after the window was first seen.
        EXPECT_FALSE(screen.FindGame());
        EXPECT_EQ(NewWindowPending, 1);
        ASSERT_TRUE(WaitFor(
            [&] {
                screen.FindGame();
                return !board.Lines("\"event\":\"zoom_reset\"").empty();
            },
            6000));
        EXPECT_EQ(NewWindowPending, 0);
        EXPECT_NE(board.Lines("zoom_reset").front().find("\"from\":125,\"to\":100"), std::string::npos);
        ASSERT_TRUE(WaitFor([&] { return screen.FindGame(); }, 4000));
        EXPECT_EQ(screen.GameAnchor.x, W(kAnchorA).x);
        // Once only, and no browser here was resized (the page now fits): keys sent once more would
        // be there once the board has handled all input.
        for (int i = 0; i < 5; ++i) screen.FindGame();
        ASSERT_TRUE(board.SyncInput());
        EXPECT_EQ(board.Lines("\"event\":\"zoom_reset\"").size(), 1u);
        // Edge's page is sized from the marker seen while zoomed; the others keep their size.
        if (std::string(browser) != "edge") {
            EXPECT_TRUE(board.Lines("\"event\":\"resize\"").empty());
        }
    }
}

TEST_F(GameScreenWin, AChromiumWindowIsResizedToThePageWhileTheScrollBarShows) {
    Board board("--pos 40,40 --size 850x560 --screen play", "reader_resize");
    ASSERT_NE(board.window(), nullptr);
    HWND w = board.window();
    HWND page = FindChildWindowByClass(&w, "Chrome_RenderWidgetHostHWND", false);
    ASSERT_NE(page, nullptr);
    auto size = [](HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    const int frameW = size(w).cx - size(page).cx, frameH = size(w).cy - size(page).cy;
    GameScreen screen;
    // The marker is seen by one search and acted on by the next: the page child gets 600 high, and
    // the window five pixels more than the page's width.
    ASSERT_TRUE(WaitFor(
        [&] {
            screen.FindGame();
            return !board.Lines("\"event\":\"resize\"").empty();
        },
        4000));
    EXPECT_EQ(size(w).cx, frameW + 853);
    EXPECT_EQ(size(w).cy, frameH + 600);
    ASSERT_TRUE(WaitFor([&] { return screen.FindGame() && InGame && !ResizePending; }, 4000));
    // A page child of 800 x 600: only the width is put right, at the window's own height.
    SetWindowPos(w, nullptr, 0, 0, frameW + 800, frameH + 600, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(WaitFor([&] { return size(page).cx == 800; }));
    ASSERT_TRUE(WaitFor(
        [&] {
            screen.FindGame();
            return size(page).cx == 848;
        },
        4000));
    EXPECT_EQ(size(w).cx, frameW + 848);
    EXPECT_EQ(size(w).cy, frameH + 600);
    EXPECT_EQ(size(page).cy, 600);
    ASSERT_TRUE(WaitFor([&] { return screen.FindGame() && !ResizePending; }, 4000));
    // A page of exactly 848 x 600 is left alone, even with the marker seen.
    const size_t resizes = board.Lines("\"event\":\"resize\"").size();
    // (The reader's resize returns once the board has handled it.)
    for (int i = 0; i < 4; ++i) {
        NewWindowPending = 0;
        ResizePending = 1;
        screen.FindGame();
    }
    EXPECT_EQ(board.Lines("\"event\":\"resize\"").size(), resizes);
    EXPECT_EQ(size(w).cx, frameW + 848);
}

TEST_F(GameScreenWin, FirefoxAndInternetExplorerAreNeverResized) {
    for (const char* browser : {"firefox", "ie"}) {
        SCOPED_TRACE(browser);
        ResetReader();
        Board board(std::string("--pos 40,40 --size 850x560 --screen play --browser ") + browser, "reader_noresize");
        ASSERT_NE(board.window(), nullptr);
        RECT before{}, after{};
        GetWindowRect(board.window(), &before);
        GameScreen screen;
        // The page is too small: one search sees the resize marker, and the next one would resize a
        // Chromium window (at once, before it returns).
        ASSERT_TRUE(WaitFor([&] {
            screen.FindGame();
            return ResizePending != 0;
        }));
        screen.FindGame();
        EXPECT_TRUE(ResizePending);
        GetWindowRect(board.window(), &after);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        EXPECT_TRUE(board.Lines("\"event\":\"resize\"").empty());
    }
}
