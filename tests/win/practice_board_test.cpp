// The practice board as the system meets it: a separate process whose window the window filter
// finds, whose screens the reference bitmaps are found on, which takes clicks sent with SendInput,
// Ctrl+0 and a new size, and which logs all of it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "screen/capture_win.h"
#include "screen/window_search_win.h"
#include "tests/win/board_process.h"
#include "tools/board/browser.h"

namespace {

void SendOne(INPUT input) {
    SendInput(1, &input, sizeof(INPUT));
}

// An absolute move to a screen point, then a press and a release of the left button (input is
// queued in the order it is sent, each event with the cursor where the one before left it).
void ClickAt(int x, int y) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (x * 65536 + w - 1) / w;
    in.mi.dy = (y * 65536 + h - 1) / h;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendOne(in);
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendOne(in);
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendOne(in);
}

void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendOne(in);
}

// The system's way of looking: a snapshot of the window, then a template search in a rectangle.
bool Find(HWND window, WORD id, RECT area, int tolerance, POINT* at, int percent = -1) {
    SnapshotWindow(window, &WindowSnapshot);
    const MatchToleranceScope scope(tolerance);
    return percent < 0 ? FindResourceTemplate(window, id, at, area.left, area.top, area.right, area.bottom, false, false)
                       : FindResourceTemplateTolerant(window, id, at, area.left, area.top, area.right, area.bottom, false, false,
                                                      percent);
}

RECT Whole(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

}  // namespace

TEST(PracticeBoardWin, TheWindowFilterFindsItAsEachBrowser) {
    using practice::BrowserKind;
    for (BrowserKind kind : {BrowserKind::Chrome, BrowserKind::Firefox, BrowserKind::InternetExplorer, BrowserKind::Edge}) {
        SCOPED_TRACE(practice::BrowserKindName(kind));
        Board board(std::string("--browser ") + practice::BrowserKindName(kind) + " --pos 30,30", "filter");
        HWND w = board.window();
        ASSERT_NE(w, nullptr);
        std::vector<HWND> candidates;
        CollectTopWindows(&candidates);
        ASSERT_FALSE(candidates.empty());
        EXPECT_EQ(candidates.front(), w);
        char cls[100] = {};
        GetClassNameA(w, cls, sizeof cls);
        EXPECT_STREQ(cls, practice::TopLevelClass(kind));
        char title[250] = {};
        GetWindowTextA(w, title, sizeof title);
        EXPECT_EQ(title, practice::WindowTitle(kind));
        if (kind == BrowserKind::Chrome) {
            // The page child is 848 x 600: the reader leaves the size alone.
            HWND page = FindChildWindowByClass(&w, "Chrome_RenderWidgetHostHWND", false);
            ASSERT_NE(page, nullptr);
            RECT r;
            GetWindowRect(page, &r);
            EXPECT_EQ(r.right - r.left, 848);
            EXPECT_EQ(r.bottom - r.top, 600);
        }
        if (kind == BrowserKind::Edge) {
            EXPECT_NE(FindChildWindowByText(&w, "Microsoft Edge", false), nullptr);
            EXPECT_NE(FindChildWindowByClass(&w, "Windows.UI.Core.CoreWindow", false), nullptr);
        }
    }
}

TEST(PracticeBoardWin, ClicksSentWithSendInputReachItAndAreLogged) {
    Board board("--pos 40,40 --seed 5", "clicks");
    HWND w = board.window();
    ASSERT_NE(w, nullptr);
    SetForegroundWindow(w);
    // Find the sponsor screen's anchor and its SKIP caption as the reader does, and click there.
    POINT anchor{}, skip{};
    ASSERT_TRUE(WaitFor([&] { return Find(w, 176, Whole(w), 25, &anchor); }));
    EXPECT_EQ(anchor.x, 25 + 639);
    EXPECT_EQ(anchor.y, 116 + 33);
    const int ox = anchor.x - 193, oy = anchor.y + 7;
    ASSERT_TRUE(WaitFor([&] { return Find(w, 170, {ox + 113, oy + 333, ox + 195, oy + 357}, 25, &skip); }));
    const RECT outer = board.Outer();
    ClickAt(outer.left + skip.x, outer.top + skip.y);
    ASSERT_TRUE(board.WaitForLog("\"event\":\"click\""));
    const std::string click = board.Lines("\"event\":\"click\"").front();
    EXPECT_NE(
        click.find("\"screen_x\":" + std::to_string(outer.left + skip.x) + ",\"screen_y\":" + std::to_string(outer.top + skip.y) +
                   ",\"window_x\":" + std::to_string(skip.x) + ",\"window_y\":" + std::to_string(skip.y)),
        std::string::npos)
        << click;
    EXPECT_NE(click.find("\"screen\":\"sponsor\""), std::string::npos) << click;
    EXPECT_NE(click.find("\"hit\":\"button\",\"element\":15"), std::string::npos) << click;
    ASSERT_TRUE(board.WaitForLog("\"screen\":\"title\""));
    // The title screen is what the window now shows.
    POINT title{};
    EXPECT_TRUE(WaitFor([&] { return Find(w, 166, Whole(w), 25, &title); }));
    EXPECT_EQ(title.x, 25 + 446);
    // A click on the browser's toolbar is logged too, and hits nothing of the game.
    ClickAt(outer.left + 400, outer.top + 55);
    ASSERT_TRUE(board.WaitForLog("\"event\":\"click\"", 2));
    EXPECT_NE(board.Lines("\"event\":\"click\"")[1].find("\"on\":\"frame\""), std::string::npos);
}

TEST(PracticeBoardWin, CtrlZeroResetsTheZoom) {
    Board board("--pos 40,40 --zoom 125 --screen title", "zoom");
    HWND w = board.window();
    ASSERT_NE(w, nullptr);
    POINT at{};
    // The zoomed page is on the screen (too big for the page area: the scroll bar shows), yet the
    // anchor is nowhere.
    const int width = board.Outer().right - board.Outer().left;
    ASSERT_TRUE(WaitFor([&] { return Find(w, 988, {width - 55, 70, width, 375}, 25, &at, 15); }));
    EXPECT_FALSE(Find(w, 166, Whole(w), 25, &at));
    SetForegroundWindow(w);
    // The keys as the game finder sends them.
    Key(VK_CONTROL, false);
    Key('0', false);
    Key('0', true);
    Key(VK_CONTROL, true);
    ASSERT_TRUE(board.WaitForLog("\"event\":\"zoom_reset\""));
    EXPECT_NE(board.Lines("zoom_reset").front().find("\"from\":125,\"to\":100"), std::string::npos);
    ASSERT_TRUE(WaitFor([&] { return Find(w, 166, Whole(w), 25, &at); }));
    EXPECT_EQ(at.x, 25 + 446);
    EXPECT_EQ(at.y, 116 + 40);
    EXPECT_FALSE(Find(w, 988, {width - 55, 70, width, 375}, 25, &at, 15));
}

TEST(PracticeBoardWin, ResizingToThePageSizeTakesTheScrollBarAway) {
    Board board("--pos 40,40 --size 850x560 --screen play", "resize");
    HWND w = board.window();
    ASSERT_NE(w, nullptr);
    const RECT outer = board.Outer();
    const int width = outer.right - outer.left;
    POINT marker{}, anchor{};
    // The resize marker as the game finder looks for it: the window's right edge, 15 % may differ.
    ASSERT_TRUE(WaitFor([&] { return Find(w, 988, {width - 55, 70, width, 375}, 25, &marker, 15); }));
    EXPECT_NEAR(marker.x, width - 13, 1);
    // The game finder's resize of a Chromium window whose page child is not 600 high.
    HWND page = FindChildWindowByClass(&w, "Chrome_RenderWidgetHostHWND", false);
    ASSERT_NE(page, nullptr);
    RECT c;
    GetWindowRect(page, &c);
    const int frameW = width - (c.right - c.left), frameH = (outer.bottom - outer.top) - (c.bottom - c.top);
    SetWindowPos(w, nullptr, 0, 0, frameW + 848 + 5, frameH + 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    ASSERT_TRUE(board.WaitForLog("\"event\":\"resize\""));
    EXPECT_NE(board.Lines("\"event\":\"resize\"").front().find("\"page_width\":853,\"page_height\":600,\"scroll_bar\":false"),
              std::string::npos);
    GetWindowRect(page, &c);
    EXPECT_EQ(c.bottom - c.top, 600);
    const int newWidth = frameW + 853;
    EXPECT_TRUE(WaitFor([&] { return !Find(w, 988, {newWidth - 55, 70, newWidth, 375}, 25, &marker, 15); }));
    EXPECT_TRUE(WaitFor([&] { return Find(w, 157, Whole(w), 25, &anchor); }));
    EXPECT_EQ(anchor.x, 25 + 446);
}

TEST(PracticeBoardWin, TheReadersTemplatesAndClicksLeadFromTheFirstScreenIntoPlay) {
    Board board("--pos 60,50 --seed 9", "into_play");
    HWND w = board.window();
    ASSERT_NE(w, nullptr);
    SetForegroundWindow(w);
    // Each pre-play screen: its anchor (as the game finder lays it out) and its button's templates
    // in the button's rectangle from the anchor; the click goes to that rectangle's middle.
    struct Step {
        WORD anchor;
        int dx, dy;             // anchor offset the finder applies to the match centre
        WORD caption, hovered;  // the button's templates: its look, and under the mouse
        RECT fromAnchor;
    } steps[] = {
        {176, -193, 7, 170, 171, {113, 333, 195, 357}},  // sponsor: SKIP
        {166, 0, 0, 167, 168, {45, 30, 125, 58}},        // title: PLAY
        {172, 0, 0, 173, 174, {-24, -21, 96, 24}},       // help: NEXT
        {175, 0, 0, 173, 174, {-24, -21, 96, 24}},       // help 2: GOT IT (the mouse is still on it)
        {169, 0, 0, 186, 187, {33, 9, 110, 34}},         // ready: START
    };
    int clicks = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "anchor " << s.anchor);
        POINT m{}, caption{};
        ASSERT_TRUE(WaitFor([&] { return Find(w, s.anchor, Whole(w), 25, &m); }));
        const int ox = m.x + s.dx, oy = m.y + s.dy;
        const RECT r{ox + s.fromAnchor.left, oy + s.fromAnchor.top, ox + s.fromAnchor.right, oy + s.fromAnchor.bottom};
        // The button shows in one of its looks once the whole new screen has reached the display
        // (on a busy machine the anchor's part of it may be there first).
        ASSERT_TRUE(WaitFor([&] { return Find(w, s.caption, r, 25, &caption) || Find(w, s.hovered, r, 25, &caption); }));
        // Button 14 is clicked in the rectangle around its template; the others in their own.
        const RECT click = s.caption == 173 ? RECT{caption.x - 5, caption.y - 9, caption.x + 78, caption.y + 11} : r;
        const RECT outer = board.Outer();
        ClickAt(outer.left + (click.left + click.right) / 2, outer.top + (click.top + click.bottom) / 2);
        ASSERT_TRUE(board.WaitForLog("\"hit\":\"button\"", ++clicks));
    }
    ASSERT_TRUE(board.WaitForLog("\"screen\":\"play\""));
    POINT play{};
    EXPECT_TRUE(WaitFor([&] { return Find(w, 157, Whole(w), 25, &play); }));
}
