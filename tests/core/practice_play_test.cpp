// The play screen and the browser around it, read by the real game reader: the shooter, the colour
// that will be shot, the board's colours, the gap-shot colour and the resize marker.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_screen.h"
#include "game/settings_values.h"
#include "screen/match.h"
#include "tests/core/board_pictures.h"
#include "tests/process_state.h"
#include "tools/board/art.h"
#include "tools/board/browser.h"
#include "tools/board/layout.h"

using namespace practice;
using practice_test::PictureReader;

namespace {

constexpr Point kStageOffset{25, 116};  // the default window: Chromium, page area 848 x 600
Rect W(Rect r) {
    return {r.left + kStageOffset.x, r.top + kStageOffset.y, r.right + kStageOffset.x, r.bottom + kStageOffset.y};
}

// Pictures are drawn into the same buffers each time; the reference stays valid until the next call.
const Canvas& Picture(const StageView& v, int noise = 0, int width = 850, int height = 673,
                      BrowserKind kind = BrowserKind::Chrome) {
    static Canvas stage;
    static Canvas window;
    RenderStage(v, stage);
    static BrowserView browser(kind, width, height);
    browser = BrowserView(kind, width, height);
    browser.Render(stage, window, noise, 3, 0);
    return window;
}

StageView PlayView(int level, int current, int next, double angle) {
    StageView v;
    v.screen = Screen::Play;
    v.level = level;
    v.current = current;
    v.next = next;
    v.aimX = std::cos(angle);
    v.aimY = std::sin(angle);
    // A chain of every colour along the track, all of it outside the shooter's surroundings.
    for (int i = 0; i < 15; ++i) v.chain.push_back({60 + 22 * i, 147, 1 + i % 5});
    for (int i = 0; i < 8; ++i) v.chain.push_back({380, 420 - 22 * i, 1 + (i + 2) % 5});
    return v;
}

const CxColorRef kTable[] = {
    0, CxRgb(191, 145, 5), CxRgb(224, 9, 40), CxRgb(24, 110, 255), CxRgb(66, 203, 42), CxRgb(164, 80, 255)};

// The readings set process-wide values: each test leaves them as at start-up.
class PracticePlayRead : public testing::Test {
protected:
    void TearDown() override { ResetProcessState(); }
};

}  // namespace

TEST_F(PracticePlayRead, ShotColourIsTheBallThatWillBeShot) {
    // Every pair of ball to shoot and next ball, at aims all round the shooter, with and without noise.
    for (int noise : {0, 3}) {
        PictureReader reader;
        for (int current = 1; current <= 5; ++current) {
            for (int next = 1; next <= 5; ++next) {
                for (double angle = -3.1; angle < 3.2; angle += 0.7) {
                    SCOPED_TRACE(testing::Message()
                                 << "current " << current << ", next " << next << ", aim " << angle << ", noise " << noise);
                    const Canvas& window = Picture(PlayView(1 + (current + next) % 3, current, next, angle), noise);
                    reader.Show(window);
                    reader.ReadUntilFound();
                    ASSERT_TRUE(GameFound);
                    ASSERT_TRUE(InGame);
                    EXPECT_EQ(ShooterPoint.x, kShooter.x + kStageOffset.x);
                    EXPECT_EQ(ShooterPoint.y, kShooter.y + kStageOffset.y);
                    // The ball template found is the next ball's; the reading's colour is the current one.
                    EXPECT_EQ(CurrentBallColour, next);
                    EXPECT_EQ(reader.screen.GetShotColour(), current);
                    const Point n = NextBallPosition(std::cos(angle), std::sin(angle));
                    const Point q = reader.screen.FindBallColour(
                        {ShooterPoint.x - 30, ShooterPoint.y - 30, ShooterPoint.x + 30, ShooterPoint.y + 30});
                    EXPECT_LE(std::abs(q.x - (n.x + kStageOffset.x)), 2);
                    EXPECT_LE(std::abs(q.y - (n.y + kStageOffset.y)), 2);
                    // The reading listed the pixels of the colour to shoot, the ball in the shooter's among them.
                    ASSERT_FALSE(SameColourPixels.empty());
                    const Point p = SameColourPixels.front();
                    const Rgb c = window.Get(p.x, p.y);
                    EXPECT_LE(std::abs(c.r - CxRed(kTable[current])), 15);
                    EXPECT_LE(std::abs(c.g - CxGreen(kTable[current])), 15);
                    EXPECT_LE(std::abs(c.b - CxBlue(kTable[current])), 15);
                }
            }
        }
    }
}

TEST_F(PracticePlayRead, OnlyBallsCarryBallColoursOnTheField) {
    // An empty field on every level kind, with gems and the hourglass showing: no pixel the reader
    // would take for a ball (tolerance 15 of the five colours), none of the gap-shot colour, and the
    // marker colour only in the marker ring.
    struct Case {
        int level;
        int gem;
        bool wait;
    } cases[] = {{1, 0, false}, {2, 0, false},  {2, 21, false}, {2, 22, false},
                 {3, 0, true},  {3, 23, false}, {3, 24, false}, {3, 25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", gem at " << c.gem);
        StageView v;
        v.screen = Screen::Play;
        v.level = c.level;
        v.gemElement = c.gem;
        v.gemWait = c.wait;
        const Canvas& window = Picture(v);
        for (int colour = 1; colour <= 5; ++colour)
            EXPECT_EQ(practice_test::CountColour(window, kTable[colour], W(kBoardArea), 15), 0u) << "colour " << colour;
        EXPECT_EQ(practice_test::CountColour(window, CxRgb(255, 79, 11), W(kBoardArea), 5), 0u);
        // The ring: every pixel with 30 < d^2 <= 64 around the shooter.
        int ring = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) ring += dx * dx + dy * dy > 30 && dx * dx + dy * dy <= 64;
        EXPECT_EQ(practice_test::CountColour(window, CxRgb(165, 201, 84), W(kBoardArea), 3), static_cast<uint32_t>(ring));
    }
}

TEST_F(PracticePlayRead, BallsAreCountedByTheirColour) {
    StageView v;
    v.screen = Screen::Play;
    v.chain = {{120, 147, 2}, {142, 147, 2}, {164, 147, 4}};
    const Canvas& window = Picture(v);
    // A ball's inside is exactly its colour; its rim is darker and not counted.
    int inside = 0;
    for (int dy = -9; dy <= 9; ++dy)
        for (int dx = -9; dx <= 9; ++dx) inside += dx * dx + dy * dy <= 72;
    EXPECT_EQ(practice_test::CountColour(window, kTable[2], W(kBoardArea), 15), static_cast<uint32_t>(2 * (inside - 4)));
    EXPECT_EQ(practice_test::CountColour(window, kTable[4], W(kBoardArea), 15), static_cast<uint32_t>(inside - 4));
    EXPECT_EQ(practice_test::CountColour(window, kTable[1], W(kBoardArea), 15), 0u);
}

TEST_F(PracticePlayRead, GapShotTextShowsTheGapShotColour) {
    StageView v = PlayView(1, 2, 4, 0.5);
    PictureReader reader;
    PlayForGapShots = 1;
    // Playing for gap shots, the reader holds its fire until the game's "GAP SHOT" text shows.
    reader.Show(Picture(v));
    reader.ReadUntilFound();
    ASSERT_TRUE(InGame);
    EXPECT_EQ(GapShotSeen, 0);
    EXPECT_TRUE(SameColourPixels.empty());
    v.gapShot = true;
    EXPECT_GE(practice_test::CountColour(Picture(v), GapShotColour, W(kBoardArea), 5), 6u);
    reader.Show(Picture(v));
    reader.Read();
    EXPECT_EQ(GapShotSeen, 1);
    EXPECT_FALSE(SameColourPixels.empty());
}

TEST_F(PracticePlayRead, ResizeMarkerShowsWhileThePageAreaIsTooSmall) {
    struct Case {
        BrowserKind kind;
        int width, height;
        bool marker;
    } cases[] = {
        {BrowserKind::Chrome, 850, 673, false}, {BrowserKind::Chrome, 850, 593, false},
        {BrowserKind::Chrome, 855, 673, false}, {BrowserKind::Chrome, 850, 592, true},
        {BrowserKind::Chrome, 849, 673, true},  {BrowserKind::Chrome, 700, 500, true},
        {BrowserKind::Edge, 850, 560, true},    {BrowserKind::Edge, 850, 600, false},
        {BrowserKind::Firefox, 800, 600, true}, {BrowserKind::InternetExplorer, 1000, 700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << BrowserKindName(c.kind) << " " << c.width << " x " << c.height);
        StageView v;
        v.screen = Screen::Title;
        PictureReader reader;
        reader.Show(Picture(v, 0, c.width, c.height, c.kind));
        // Every search looks for it at the window's right edge, whatever it finds of the game.
        reader.Read();
        EXPECT_EQ(ResizePending, c.marker ? 1 : 0);
        EXPECT_EQ(MatchTolerance, 0);
        if (c.marker) {
            // The arrow's centre, or a pixel off: with 15 % of pixels allowed to miss, the position
            // one pixel left of the arrow may already pass, and the search takes the first that does.
            EXPECT_LE(std::abs(ResizeMarkerPoint.x - (c.width - 2 - 11)), 1);
            EXPECT_LE(std::abs(ResizeMarkerPoint.y - (72 + 11)), 1);
        }
    }
}

TEST_F(PracticePlayRead, ScrollBarsDownArrowIsNotTheMarker) {
    const Canvas down = ScrollArrow(false);
    Point at;
    EXPECT_FALSE(practice_test::FindReference(down, 988, practice_test::WholeOf(down), 25, &at, 15));
}

TEST_F(PracticePlayRead, TheGameFindersResizeLeavesNoScrollBar) {
    // The game finder's resize, its marker search and arithmetic worked on the board's window
    // geometry: a Chromium window's page child is made 600 high (and 853 wide), an Edge core window
    // 520 pixels taller than the marker's centre below its top; a second call corrects the width alone.
    struct Case {
        BrowserKind kind;
        int width, height;
    } cases[] = {{BrowserKind::Chrome, 850, 560}, {BrowserKind::Chrome, 700, 480}, {BrowserKind::Chrome, 1000, 900},
                 {BrowserKind::Edge, 850, 560},   {BrowserKind::Edge, 700, 480},   {BrowserKind::Edge, 1000, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << BrowserKindName(c.kind) << " " << c.width << " x " << c.height);
        BrowserView view(c.kind, c.width, c.height);
        for (int call = 0; call < 3; ++call) {
            StageView v;
            v.screen = Screen::Play;
            Canvas stage, window;
            RenderStage(v, stage);
            view.Render(stage, window);
            PictureReader reader;
            reader.Show(window);
            reader.Read();
            if (!ResizePending) break;
            const Rect child = view.PageChildRect();
            const WindowSize page{child.right - child.left + 1, child.bottom - child.top + 1};
            const int wantH = WantedPageHeight(c.kind == BrowserKind::Edge, ResizeMarkerPoint.y, child.top);
            WindowSize resized{};
            if (FitWindowToPage({view.Width(), view.Height()}, page, wantH, &resized)) view.Resize(resized.width, resized.height);
        }
        EXPECT_FALSE(view.ScrollBarShown());
    }
}
