// The miniature board on a real static control: what reaches the screen is read back and compared
// with the skin, a practice-board picture and the hint arrow.
#include "app/tarvo_display_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/settings.h"
#include "game/game_screen.h"
#include "game/game_screen_win.h"
#include "res/resource.h"
#include "screen/mouse_win.h"
#include "tests/process_state.h"
#include "tests/state_string.h"
#include "tests/win/dib.h"
#include "tests/win/test_window.h"
#include "tools/board/art.h"
#include "tools/board/canvas.h"
#include "tools/board/layout.h"

namespace {

using practice::Canvas;
using practice::Rgb;
using practice::StageView;

// The control's place on the main window, and the board rectangle the tests' readings captured.
constexpr int kControlX = 8, kControlY = 11, kControlW = 220, kControlH = 180;
constexpr Rect kBoardRect{100, 200, 620, 559};  // 521 x 360, as the game's board
// A block painted onto the board picture, so the miniature shows a colour no board has: board
// pixels 220..300 x 0..120 come out at about 89..121 x 6..53.
constexpr Rgb kBlock{0, 190, 0};
constexpr COLORREF kBlockColour = RGB(0, 190, 0);

// A bitmap of a practice-board picture.
HBITMAP BitmapOf(const Canvas& c) {
    const BITMAPINFO info = TopDownBitmapInfo(c.Width(), c.Height(), 24);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) std::memcpy(bits, c.Bytes(), static_cast<size_t>(c.Stride()) * c.Height());
    return bitmap;
}

Canvas Stage(practice::Screen screen) {
    StageView v;
    v.screen = screen;
    v.level = 2;
    v.score = 12340;
    if (screen == practice::Screen::Play) {
        v.chain = {{120, 147, 1}, {142, 147, 2}, {164, 147, 3}, {186, 147, 4}, {208, 147, 5}};
        v.current = 3;
        v.next = 1;
    }
    Canvas stage;
    practice::RenderStage(v, stage);
    return stage;
}

Canvas Cut(const Canvas& c, const Rect& r) {
    return c.Crop(r.left, r.top, r.right, r.bottom);
}

bool Near(COLORREF a, COLORREF b, int tolerance = 24) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}
bool IsRed(COLORREF c) {
    return GetRValue(c) > 180 && GetGValue(c) < 80 && GetBValue(c) < 80;
}

class TarvoDisplayWin : public testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        skin_ = std::make_unique<TestWindow>(RECT{60, 60, 300, 260}, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        control_ = skin_->AddChild("STATIC", "", kControlX, kControlY, kControlW, kControlH);
        display_ = std::make_unique<TarvoDisplay>();
        ASSERT_TRUE(display_->SubclassWindow(control_));
        skin_->Flush();

        CBitmap skin;
        ASSERT_TRUE(skin.LoadBitmap(IDB_SKIN));
        skinPixels_ = CopyOf(skin, 227, 328);
    }
    void TearDown() override {
        display_.reset();
        skin_.reset();
        ResetProcessState();
    }
    // A reading in play of the practice board with the marked block.
    void ReadBoard() {
        Canvas board = Cut(Stage(practice::Screen::Play), practice::kBoardArea);
        board.FillRect(220, 0, 300, 120, kBlock);
        BoardImage.Attach(BitmapOf(board));
        BoardImageRect = kBoardRect;
        InGame = 1;
        board_ = std::move(board);
    }
    // Hands the display a reading and lets it paint once.
    std::unique_ptr<Dib32> Show(const std::string& state) {
        display_->SetBoardState(state);
        return Paint();
    }
    std::unique_ptr<Dib32> Paint() {
        ::UpdateWindow(control_);
        ::GdiFlush();
        return DrawnClientPixels(control_);
    }
    // The skin pixel that lies under the control's (x, y).
    COLORREF SkinAt(int x, int y) const { return skinPixels_->At(x + 8, y + 11); }

    std::unique_ptr<TestWindow> skin_;
    HWND control_ = nullptr;
    std::unique_ptr<TarvoDisplay> display_;
    std::unique_ptr<Dib32> skinPixels_;
    Canvas board_;
};

TEST_F(TarvoDisplayWin, BeforeTheFirstReadingOnlyTheSkinShows) {
    ReadBoard();
    BlinkPhase = 1;
    BlinkCount = 3;
    display_->Invalidate();
    const auto shown = Paint();
    int differ = 0;
    // (The control reaches one column past the skin's right edge; that column is not the skin's.)
    for (int y = 0; y < kControlH; ++y)
        for (int x = 0; x < kControlW - 1; ++x) differ += shown->At(x, y) != SkinAt(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(BlinkPhase, 1);
    EXPECT_EQ(BlinkCount, 3);
}

TEST_F(TarvoDisplayWin, BoardPictureIsScaledIntoTheFrame) {
    ReadBoard();
    const auto shown = Show(StateWith({}));

    // The board's 521 x 360 pixels shrunk to 210 x 160 at (1, 6): compare with a plain shrink.
    Canvas expected(210, 160);
    expected.BlitScaled(board_, 0, 0, 209, 159);
    long total = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 210; ++x) {
            const Rgb e = expected.Get(x, y);
            const COLORREF s = shown->At(1 + x, 6 + y);
            total += std::abs(GetRValue(s) - e.r) + std::abs(GetGValue(s) - e.g) + std::abs(GetBValue(s) - e.b);
        }
    EXPECT_LT(total / (210 * 160 * 3), 20) << "mean difference per channel";
    EXPECT_TRUE(Near(shown->At(105, 30), kBlockColour));
    // Around the picture the skin shows.
    for (const POINT p : {POINT{0, 0}, POINT{215, 100}, POINT{100, 170}, POINT{0, 100}, POINT{100, 3}})
        EXPECT_EQ(shown->At(p.x, p.y), SkinAt(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(TarvoDisplayWin, OffThePlayScreenNoBoardPicture) {
    ReadBoard();
    InGame = 0;
    const auto shown = Show(StateWith({}));
    EXPECT_EQ(shown->At(105, 30), SkinAt(105, 30));
}

TEST_F(TarvoDisplayWin, HintArrowBlinksAtTheScaledTarget) {
    ReadBoard();
    const std::string state = StateWith({});
    display_->SetBoardState(state);
    TargetPoint.Store({kBoardRect.left + 260, kBoardRect.top + 50});  // maps to (105, 28)
    display_->SetHint({ActionShoot});
    EXPECT_EQ(display_->GetHintPoints()[0].x, 105);
    EXPECT_EQ(display_->GetHintPoints()[0].y, 28);

    // The arrow's top-left at (93, 16): red inside the triangle, the board below its tip.
    const POINT inArrow{93 + 11, 16 + 5}, belowTip{93 + 11, 16 + 18};
    std::string seen;
    for (int paint = 1; paint <= 9; ++paint) {
        const auto shown = paint == 1 ? Paint() : Show(state);
        ASSERT_EQ(BlinkCount, paint) << "one paint per reading";
        EXPECT_TRUE(Near(shown->At(belowTip.x, belowTip.y), kBlockColour)) << paint;
        const COLORREF c = shown->At(inArrow.x, inArrow.y);
        seen += IsRed(c) ? 'A' : (Near(c, kBlockColour) ? '-' : '?');
    }
    EXPECT_EQ(seen, "A-A-A-A--");
}

TEST_F(TarvoDisplayWin, WithoutAlwaysHintTheArrowShowsOnce) {
    ReadBoard();
    AlwaysHint = 0;
    const std::string state = StateWith({});
    display_->SetBoardState(state);
    display_->SetHint({15});  // the arrow over element 15's place, top-left (48, 68)
    EXPECT_TRUE(IsRed(Paint()->At(48 + 11, 68 + 5)));
    EXPECT_FALSE(IsRed(Show(state)->At(48 + 11, 68 + 5)));
}

TEST_F(TarvoDisplayWin, ButtonThumbnailReplacesTheBoard) {
    ReadBoard();
    // Thumbnails as the reader captures them: the ready screen's START and the play-again button.
    const Canvas start = Cut(Stage(practice::Screen::Ready), practice::kButtonStart);
    const Canvas again = Cut(Stage(practice::Screen::GameOver), practice::kButtonPlayAgain);
    ElementThumbnails[13].Attach(BitmapOf(start));
    ElementThumbnails[17].Attach(BitmapOf(again));

    struct Case {
        std::initializer_list<int> state;
        const Canvas* picture;
        POINT at;
    } cases[] = {
        {{13, 17}, &start, {60, 80}},  // the lowest of 12..17 only
        {{17}, &again, {60, 60}},
    };
    for (const Case& c : cases) {
        const auto shown = Show(StateWith(c.state));
        int differ = 0;
        for (int y = 0; y < c.picture->Height(); ++y)
            for (int x = 0; x < c.picture->Width(); ++x) {
                const int sx = c.at.x + x, sy = c.at.y + y;
                if (sx >= kControlW || sy >= kControlH) continue;
                const Rgb p = c.picture->Get(x, y);
                if (p == Rgb{255, 255, 255}) continue;  // transparent
                differ += !Near(shown->At(sx, sy), RGB(p.r, p.g, p.b), 2);
            }
        EXPECT_EQ(differ, 0) << c.at.x << "," << c.at.y;
        // No board picture: the block's place shows the skin (or the thumbnail).
        EXPECT_FALSE(Near(shown->At(100, 20), kBlockColour));
        EXPECT_EQ(shown->At(5, 150), SkinAt(5, 150));
    }
}

}  // namespace
