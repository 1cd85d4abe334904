// The game reader's arithmetic: the layout round the anchor, the anchor search regions, the shooter
// from its marker and the shot-colour decision.
#include "game/game_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/lit_pixels.h"
#include "screen/match.h"
#include "tests/core/image_builder.h"
#include "tests/core/rect_expect.h"

TEST(GameScreenLayout, AnchorAt500By100) {
    GameScreen screen;
    screen.GameAnchor = {500, 100};
    screen.SetLayout();
    struct {
        int element;
        Rect want;
    } cases[] = {
        {12, {370, 424, 416, 465}}, {13, {533, 109, 610, 134}}, {14, {476, 79, 596, 124}},  {15, {613, 433, 695, 457}},
        {16, {545, 130, 625, 158}}, {17, {559, 338, 720, 378}}, {19, {566, 139, 609, 174}}, {20, {531, 284, 563, 321}},
        {21, {87, 130, 127, 170}},  {22, {556, 429, 601, 469}}, {23, {431, 154, 458, 180}}, {24, {93, 406, 119, 428}},
        {25, {562, 426, 585, 448}}, {26, {546, 232, 568, 259}},
    };
    for (const auto& c : cases) ExpectRect(screen.ElementRects[c.element], c.want, "element " + std::to_string(c.element));
    // Positions without a layout row: 0-11, 18 and 27.
    for (int e : {0, 5, 11, 18, 27}) ExpectRect(screen.ElementRects[e], {0, 10, 0, 10}, "element " + std::to_string(e));
    ExpectRect(BoardArea, {74, 127, 594, 486}, "BoardArea");
    EXPECT_EQ(ShooterPoint.x, 356);
    EXPECT_EQ(ShooterPoint.y, 304);
}

TEST(GameScreenLayout, ANewLayoutStartsFromFreshRectangles) {
    GameScreen screen;
    screen.GameAnchor = {500, 100};
    screen.SetLayout();
    screen.ElementRects[17] = {1, 2, 3, 4};  // a detector moved it
    screen.ElementRects[18] = {5, 6, 7, 8};
    screen.GameAnchor = {400, 200};
    screen.SetLayout();
    ExpectRect(screen.ElementRects[17], {459, 438, 620, 478}, "element 17");
    ExpectRect(screen.ElementRects[18], {0, 10, 0, 10}, "element 18");
}

TEST(GameScreenSearch, RegionsOfThePhases) {
    const Point last{300, 200};
    struct {
        int phase;
        Rect want;
    } cases[] = {
        {1, {0, 0, 425, 336}},   {2, {425, 0, 850, 336}}, {3, {0, 336, 425, 673}},   {4, {425, 336, 850, 673}},
        {5, {395, 0, 455, 673}}, {6, {0, 306, 850, 366}}, {7, {275, 175, 325, 225}},
    };
    for (const auto& c : cases)
        ExpectRect(AnchorSearchRegion(c.phase, 850, 673, last), c.want, "phase " + std::to_string(c.phase));
}

TEST(GameScreenSearch, PhasesCycleUntilFoundThenStayOnTheLastMatch) {
    std::vector<int> seen;
    int phase = 0;
    for (int i = 0; i < 8; ++i) seen.push_back(phase = NextSearchPhase(phase, false));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 1, 2}));
    EXPECT_EQ(NextSearchPhase(3, true), 7);
    EXPECT_EQ(NextSearchPhase(7, true), 7);
    EXPECT_EQ(NextSearchPhase(7, false), 1);  // the first failure in the square starts over
}

TEST(GameScreenSearch, TheResizeFitsThePageHeightFirstThenItsWidth) {
    // A window with a frame of 16 x 73 round its page.
    struct {
        WindowSize page;
        int32_t wantedHeight;
        bool resized;
        WindowSize want;
    } cases[] = {
        {{834, 487}, 600, true, {16 + 853, 73 + 600}},  // too low: height, and five pixels of width to spare
        {{853, 600}, 600, true, {16 + 848, 73 + 600}},  // the height fits: the width alone, at the window's height
        {{848, 600}, 600, false, {0, 0}},               // fits: nothing to do
        {{848, 560}, 603, true, {16 + 853, 73 + 603}},  // Edge's height from its marker
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.width << " x " << c.page.height);
        WindowSize got{0, 0};
        EXPECT_EQ(FitWindowToPage({c.page.width + 16, c.page.height + 73}, c.page, c.wantedHeight, &got), c.resized);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
    EXPECT_EQ(WantedPageHeight(false, 83, 116), 600);
    EXPECT_EQ(WantedPageHeight(true, 83, 40), 83 - 40 + 520);
}

TEST(GameScreenShooter, ItsCentreIsTheMiddleOfTheMarkersLitBox) {
    CxImage board;
    Make24(board, 40, 30, CxRgb(0, 0, 0));
    for (int y = 20; y <= 21; ++y)
        for (int x = 10; x <= 13; ++x) Put(board, x, y, ShooterMarkerColour);
    const Rect box = BoundingBoxOfLitPixels(board);
    ExpectRect(box, {10, 20, 14, 22}, "box");
    const Point s = ShooterFromMarkerBox(box, {74, 127});
    EXPECT_EQ(s.x, 74 + 12);
    EXPECT_EQ(s.y, 127 + 21);
}

TEST(GameScreenPixels, ThePlayAgainConfirmationWantsTheCaptionAndTheOrangeBadge) {
    // A play-again cap matched at (20, 40) of the snapshot: 60 caption pixels to its right (50 are
    // needed), and 12 orange pixels of the badge below it (10 are needed) when it shows.
    const Point at{20, 40};
    struct Case {
        const char* what;
        CxColorRef caption;
        bool badge;
        bool confirmed;
    } cases[] = {
        {"black caption (the board's is dark grey) and the badge", CxRgb(0, 0, 0), true, true},
        {"dark grey caption without the badge", CxRgb(33, 33, 33), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScreen screen;
        Make24(screen.SnapshotImage, 200, 80, CxRgb(255, 255, 255));
        for (int i = 0; i < 60; ++i) Put(screen.SnapshotImage, at.x + 40 + i, at.y, c.caption);
        if (c.badge)
            for (int i = 0; i < 12; ++i) Put(screen.SnapshotImage, at.x + 25, at.y + 14 + i, CxRgb(255, 150, 0));
        // The detector's tolerance for the orange.
        const MatchToleranceScope tolerance(35);
        EXPECT_EQ(screen.ConfirmPlayAgain(at), c.confirmed);
    }
}

namespace {

// Counts by (colour, rectangle): the shooter's 101 x 101 box or the ball's 31 x 31 box.
struct FakeCounts {
    uint32_t nearShooter[6] = {};
    uint32_t fallbackNearShooter[6] = {};
    uint32_t nearBall[6] = {};
    std::vector<std::string> asked;

    ColourCounter Counter() {
        return [this](CxColorRef colour, int32_t tolerance, const Rect& r) -> uint32_t {
            const bool big = r.right - r.left == 100;
            for (int c = 1; c <= 5; ++c) {
                if (big && colour == BallColourTable[c] && tolerance == 16) return nearShooter[c];
                if (big && colour == BallColourFallbackTable[c] && tolerance == 7) return fallbackNearShooter[c];
                if (!big && colour == BallColourTable[c] && tolerance == 16) return nearBall[c];
            }
            ADD_FAILURE() << "unexpected count";
            return 0;
        };
    }
};

}  // namespace

TEST(GameScreenShotColour, TheLowestColourWithASurplusRoundTheShooterWins) {
    const Point s{300, 300}, q{320, 290};
    {
        FakeCounts f;  // 2 and 4 both have a surplus: 2 wins
        f.nearShooter[2] = 300;
        f.nearBall[2] = 100;
        f.nearShooter[4] = 500;
        f.nearBall[4] = 10;
        EXPECT_EQ(ChooseShotColour(f.Counter(), s, q, 0), 2);
    }
    {
        FakeCounts f;  // every colour of the field is the next ball's own: the previous colour
        f.nearShooter[3] = 200;
        f.nearBall[3] = 200;
        EXPECT_EQ(ChooseShotColour(f.Counter(), s, q, 0), 0);
        EXPECT_EQ(ChooseShotColour(f.Counter(), s, q, 5), 5);
    }
    {
        FakeCounts f;  // no pixel of colour 1 in the table shade: its darker shade counts
        f.fallbackNearShooter[1] = 40;
        EXPECT_EQ(ChooseShotColour(f.Counter(), s, q, 0), 1);
    }
    {
        FakeCounts f;  // more beside the ball than round the shooter is no surplus
        f.nearShooter[1] = 5;
        f.nearBall[1] = 9;
        f.nearShooter[5] = 7;
        EXPECT_EQ(ChooseShotColour(f.Counter(), s, q, 0), 5);
    }
}
