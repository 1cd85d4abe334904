#include "app/tarvo_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/process_state.h"
#include "tests/state_string.h"

namespace {

// A board rectangle of the given size with its top-left corner at (100, 200).
Rect Board(int w, int h) {
    return {100, 200, 100 + w - 1, 200 + h - 1};
}

TEST(TarvoDisplayArithmetic, ScalesTargetsIntoTheMiniature) {
    struct Case {
        int w, h;          // board size
        int dx, dy;        // target offset from the board's top-left corner
        Point want;        // display point
        PictureSize size;  // board picture size
    } cases[] = {
        {521, 360, 260, 50, {105, 28}, {210, 160}},  // 105.80, 28.22 truncated
        {521, 360, 0, 0, {1, 6}, {210, 160}},        // the corner maps to the origin
        {521, 360, 520, 359, {210, 165}, {210, 160}},
        {200, 150, 37, 20, {38, 26}, {200, 150}},  // no larger than the maximum: factor 1
        {210, 160, 209, 159, {210, 165}, {210, 160}},
        {521, 100, 260, 50, {105, 56}, {210, 100}},  // scaled one way only
        {521, 360, -10, -20, {-3, -2}, {210, 160}},  // left of the board: truncated toward zero
    };
    for (const Case& c : cases) {
        const Rect board = Board(c.w, c.h);
        const Point p = ScaleToMiniature({board.left + c.dx, board.top + c.dy}, board);
        EXPECT_EQ(p.x, c.want.x) << c.w << "x" << c.h << " +" << c.dx << "," << c.dy;
        EXPECT_EQ(p.y, c.want.y) << c.w << "x" << c.h << " +" << c.dx << "," << c.dy;
        const PictureSize size = BoardPictureSize(board);
        EXPECT_EQ(size.width, c.size.width);
        EXPECT_EQ(size.height, c.size.height);
    }
}

TEST(TarvoDisplayArithmetic, EmptyBoardRectangleGivesNoPoint) {
    // Before the first capture the rectangle is all zero-width or inverted: no division by zero.
    for (const Rect& board : {Rect{0, 0, -1, -1}, Rect{10, 10, 9, 50}, Rect{10, 10, 50, 9}, Rect{5, 5, -100, -100}}) {
        const Point p = ScaleToMiniature({20, 20}, board);
        EXPECT_EQ(p.x, -1);
        EXPECT_EQ(p.y, -1);
        EXPECT_EQ(BoardPictureSize(board).width, 0);
    }
}

TEST(TarvoDisplayArithmetic, MarkerPositionsAndThumbnails) {
    const MarkerArray m = MarkerPositions();
    EXPECT_EQ(m[0].x, 16);
    EXPECT_EQ(m[0].y, 8);
    EXPECT_EQ(m[7].x, 64);
    EXPECT_EQ(m[7].y, 24);
    EXPECT_EQ(m[11].x, 64);
    EXPECT_EQ(m[11].y, 40);
    for (int i : {12, 17}) EXPECT_TRUE(m[i].x == 60 && m[i].y == 60) << i;
    for (int i : {13, 14, 15, 16, 18, 22, 27}) EXPECT_TRUE(m[i].x == 60 && m[i].y == 80) << i;

    const std::string blank = StateWith({});
    struct Case {
        std::string state;
        int want;
    } cases[] = {
        {"", -1},
        {blank, -1},
        {StateWith({13, 17}), 13},  // the lowest index wins
        {StateWith({17}), 17},
        {StateWith({12}), 12},
        {StateWith({11, 18, 21, 26}), -1},  // outside 12..17 never replaces the board
        {std::string(15, '.') + "X", 15},   // a short string is read as far as it goes
    };
    for (const Case& c : cases) EXPECT_EQ(ThumbnailElement(c.state), c.want) << c.state;
}

// The blink values are process-wide; each test starts them as at start-up and leaves them so.
class TarvoDisplayBlink : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        ClearHints(hints);
    }
    void TearDown() override { ResetProcessState(); }
    void SetHint(const ActionList& actions, Point target = {360, 250}) {
        SetHintPoints(hints, actions, target, Board(521, 360), markers);
    }
    // Paint numbers 1..n on which a picture was drawn.
    std::vector<int> DrawnOn(int paints, bool alwaysHint) {
        std::vector<int> drawn;
        for (int i = 1; i <= paints; ++i)
            if (PaintHintPoints(hints, alwaysHint).count > 0) drawn.push_back(i);
        return drawn;
    }
    HintArray hints{};
    const MarkerArray markers = MarkerPositions();
};

TEST_F(TarvoDisplayBlink, FirstActionDecidesTheHint) {
    SetHint({27});
    EXPECT_EQ(hints[0].x, 105);  // (360-100, 250-200) = (260, 50) off the corner
    EXPECT_EQ(hints[0].y, 28);
    const HintDraws d = PaintHintPoints(hints, true);
    ASSERT_EQ(d.count, 1);
    EXPECT_EQ(d.at[0].x, 93);
    EXPECT_EQ(d.at[0].y, 16);

    SetHint({15});
    EXPECT_EQ(hints[0].x, 60);
    EXPECT_EQ(hints[0].y, 80);
    EXPECT_EQ(PaintHintPoints(hints, true).at[0].x, 48);

    SetHint({27, 15});
    EXPECT_EQ(hints[0].x, 105);

    for (const ActionList& none : {ActionList{}, ActionList{-3}, ActionList{28}, ActionList{1000}}) {
        SetHint(none);
        for (const Point& p : hints) EXPECT_TRUE(p.x == -1 && p.y == -1);
    }
}

TEST_F(TarvoDisplayBlink, ChangedHintBlinksFourTimes) {
    SetHint({27});
    EXPECT_EQ(DrawnOn(10, true), (std::vector<int>{1, 3, 5, 7}));
}

TEST_F(TarvoDisplayBlink, UnchangedHintKeepsItsPhase) {
    SetHint({27});
    PaintHintPoints(hints, true);  // phase now 1
    SetHint({27});
    EXPECT_EQ(BlinkPhase, 1);
    EXPECT_EQ(DrawnOn(10, true), (std::vector<int>{2, 4, 6}));

    // One paint per SetHint, as the monitor tick does: drawn every second tick for as long as it stays.
    std::vector<int> drawn;
    for (int tick = 1; tick <= 12; ++tick) {
        SetHint({27});
        if (PaintHintPoints(hints, true).count > 0) drawn.push_back(tick);
    }
    EXPECT_EQ(drawn.size(), 6u);
}

TEST_F(TarvoDisplayBlink, EmptyListAfterAHintRestartsThePhase) {
    SetHint({27});
    PaintHintPoints(hints, true);
    ASSERT_EQ(BlinkPhase, 1);
    SetHint({});
    EXPECT_EQ(BlinkPhase, 0);
    EXPECT_EQ(BlinkCount, 0);
}

TEST_F(TarvoDisplayBlink, WithoutAlwaysHintDrawnOnce) {
    SetHint({27});
    EXPECT_EQ(DrawnOn(4, false), (std::vector<int>{1}));
    for (const Point& p : hints) EXPECT_EQ(p.x, -1);
}

TEST_F(TarvoDisplayBlink, CountSaturates) {
    BlinkCount = 2147483647;
    PaintHintPoints(hints, true);
    EXPECT_EQ(BlinkCount, 2147483647);
}

}  // namespace
