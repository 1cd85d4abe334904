/*
 * Drives the mouse helpers with real cursor moves and injected input against a framed test window
 * whose procedure is swapped for RecordingProc. That procedure logs button presses with their
 * client points, timer ticks and a private posted message in g_received before passing every
 * message on. SetUp installs the recorder, measures the frame and the outer corner, and empties
 * the log. Each test then calls a helper, pumps messages and compares the log or the cursor
 * position, and TearDown puts the old procedure back. Seeding rand makes the randomly drawn click
 * points repeatable.
 */
#include "screen/mouse_win.h"

#include <gtest/gtest.h>
#include <windowsx.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "tests/win/test_window.h"

namespace {

struct MouseMessage {
    UINT message;
    POINT client;
};

// The mouse-button and test messages that reach the window under test, in order.
std::vector<MouseMessage> g_received;
// The procedure the window had before SetUp; every message is forwarded to it, and TearDown
// restores it.
WNDPROC g_windowProc = nullptr;
constexpr UINT kTestMessage = WM_APP + 7;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so points left of or above the client
            // area keep their negative values.
            g_received.push_back({msg, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}});
            break;
        case WM_TIMER:
        case kTestMessage:
            g_received.push_back({msg, {}});
            break;
    }
    return CallWindowProcA(g_windowProc, hwnd, msg, wp, lp);
}

size_t CountOf(UINT message) {
    size_t n = 0;
    for (const MouseMessage& m : g_received) n += m.message == message;
    return n;
}

POINT CursorPos() {
    POINT p{};
    GetCursorPos(&p);
    return p;
}

// A framed window, so that game-window coordinates (from the outer corner) and the client
// coordinates of the mouse messages differ by the frame.
class MouseWin : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window_.hwnd(), nullptr);
        SetForegroundWindow(window_.hwnd());
        g_windowProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window_.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
        RECT outer;
        GetWindowRect(window_.hwnd(), &outer);
        POINT client{0, 0};
        ClientToScreen(window_.hwnd(), &client);
        // For example, an outer corner at (200, 150) and a client origin at (208, 181) give a
        // frame of (8, 31), and Client(150, 120) is then (142, 89).
        frame_ = {client.x - outer.left, client.y - outer.top};
        corner_ = {outer.left, outer.top};
        // Drains the messages from creating and activating the window, so each test starts from an
        // empty log.
        PumpMessages();
        g_received.clear();
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the window is still alive when its
        // procedure is restored.
        SetWindowLongPtrA(window_.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_windowProc));
        g_received.clear();
    }
    // The client point of a game-window point.
    POINT Client(int x, int y) const { return {x - frame_.x, y - frame_.y}; }

    TestWindow window_{{200, 150, 600, 450}, WS_OVERLAPPEDWINDOW | WS_VISIBLE};
    POINT frame_{};   // client origin from the outer corner
    POINT corner_{};  // outer corner on the screen
};

}  // namespace

TEST_F(MouseWin, MoveMouseAbsoluteReachesTheScreenPixel) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // Corners and points one pixel from the edges, where a coordinate scaled to another range and
    // back would most easily miss by one.
    const POINT cases[] = {{0, 0}, {cx / 2, cy / 2}, {cx - 1, cy - 1}, {17, cy - 24}, {cx - 3, 5}};
    for (const POINT& p : cases) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << "," << p.y << ") on " << cx << "x" << cy);
        MoveMouseAbsolute(p.x, p.y);
        const POINT now = CursorPos();
        EXPECT_EQ(now.x, p.x);
        EXPECT_EQ(now.y, p.y);
    }
}

TEST_F(MouseWin, ClicksLandInsideTheRectangleButNeverOnItsRightColumnOrBottomRow) {
    // A fixed seed makes the 24 random points repeatable.
    srand(12345);
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(Click(window_.hwnd(), 100, 100, 102, 102, 0, false, 0, 0));
    PumpMessages();
    // Each click gives one down and one up message, so 24 clicks log 48 entries in pairs.
    ASSERT_EQ(g_received.size(), 48u);
    std::set<LONG> xs, ys;
    for (size_t i = 0; i < g_received.size(); i += 2) {
        SCOPED_TRACE(testing::Message() << "click " << i / 2);
        const MouseMessage& down = g_received[i];
        const MouseMessage& up = g_received[i + 1];
        EXPECT_EQ(down.message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(up.message, static_cast<UINT>(WM_LBUTTONUP));
        EXPECT_EQ(up.client.x, down.client.x);
        EXPECT_EQ(up.client.y, down.client.y);
        // Adding the frame turns client points back into game-window points.
        xs.insert(down.client.x + frame_.x);
        ys.insert(down.client.y + frame_.y);
    }
    // The rectangle from 100,100 to 102,102 yields only 100 and 101 on each axis: the right column
    // and bottom row at 102 are never hit.
    EXPECT_EQ(xs, (std::set<LONG>{100, 101}));
    EXPECT_EQ(ys, (std::set<LONG>{100, 101}));
}

TEST_F(MouseWin, ButtonsAndDoubleClicks) {
    // Button 5 produces right-button messages, like 1, and a double click shows up as two plain
    // down and up pairs.
    struct Case {
        int button;
        bool doubleClick;
        UINT down, up;
    } cases[] = {
        {0, false, WM_LBUTTONDOWN, WM_LBUTTONUP}, {1, false, WM_RBUTTONDOWN, WM_RBUTTONUP},
        {2, false, WM_MBUTTONDOWN, WM_MBUTTONUP}, {5, false, WM_RBUTTONDOWN, WM_RBUTTONUP},
        {0, true, WM_LBUTTONDOWN, WM_LBUTTONUP},
    };
    // With swapped buttons, the system would report the other button's messages.
    ASSERT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << (c.doubleClick ? " double" : ""));
        g_received.clear();
        // A one-pixel-wide span: the click's point is known.
        ASSERT_TRUE(ClickInRect(window_.hwnd(), 150, 120, 151, 121, c.button, false, c.doubleClick, 0, 0));
        PumpMessages();
        const POINT at = Client(150, 120);
        const int presses = c.doubleClick ? 2 : 1;
        ASSERT_EQ(g_received.size(), 2u * presses);
        for (int i = 0; i < presses; ++i) {
            EXPECT_EQ(g_received[2 * i].message, c.down);
            EXPECT_EQ(g_received[2 * i + 1].message, c.up);
            EXPECT_EQ(g_received[2 * i].client.x, at.x);
            EXPECT_EQ(g_received[2 * i].client.y, at.y);
        }
    }
}

TEST_F(MouseWin, RestoreCursorPutsTheCursorBack) {
    SetCursorPos(20, 30);
    ASSERT_TRUE(Click(window_.hwnd(), 40, 50, 41, 51, 0, true, 20, 0));
    PumpMessages();
    EXPECT_EQ(CountOf(WM_LBUTTONDOWN), 1u);
    POINT now = CursorPos();
    EXPECT_EQ(now.x, 20);
    EXPECT_EQ(now.y, 30);

    // Without it the cursor stays on the clicked point.
    ASSERT_TRUE(Click(window_.hwnd(), 40, 50, 41, 51, 0, false, 20, 0));
    now = CursorPos();
    // The cursor is left at the outer corner plus the game-window point.
    EXPECT_EQ(now.x, corner_.x + 40);
    EXPECT_EQ(now.y, corner_.y + 50);
}

TEST_F(MouseWin, VanishedWindowSendsNoInput) {
    HWND gone;
    {
        TestWindow other({300, 200, 500, 400});
        gone = other.hwnd();
    }
    ASSERT_FALSE(IsWindow(gone));
    SetCursorPos(250, 220);  // over the live window: any press would reach it
    PumpMessages();
    g_received.clear();
    srand(99);
    // Learns the third value after seeding, then reseeds; if the failed call used exactly two
    // draws, the next rand returns that third value.
    rand(), rand();
    const int third = rand();
    srand(99);

    EXPECT_FALSE(ClickInRect(gone, 10, 10, 50, 50, 0, false, true, 0, 0));
    EXPECT_EQ(rand(), third);  // the point was drawn before the window was looked at
    PumpMessages();
    // No press reached the live window under the cursor, and the cursor did not move.
    EXPECT_TRUE(g_received.empty());
    const POINT now = CursorPos();
    EXPECT_EQ(now.x, 250);
    EXPECT_EQ(now.y, 220);
}

TEST_F(MouseWin, IsMouseButtonDownFollowsThePresses) {
    ASSERT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
    SetCursorPos(corner_.x + 100, corner_.y + 100);
    struct Case {
        DWORD down, up;
        int which;
    } cases[] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0}, {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "which " << c.which);
        INPUT input{};
        input.type = INPUT_MOUSE;
        // There is no MOUSEEVENTF_MOVE flag, so only the button state changes, with the cursor
        // over the window.
        input.mi.dwFlags = c.down;
        ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u);
        EXPECT_TRUE(IsMouseButtonDown(c.which));
        EXPECT_FALSE(IsMouseButtonDown(1 - c.which));
        input.mi.dwFlags = c.up;
        ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u);
        EXPECT_FALSE(IsMouseButtonDown(c.which));
        // Dispatches the injected presses before the next case.
        PumpMessages();
    }
    EXPECT_FALSE(IsMouseButtonDown(7));  // any value other than 0 is the secondary button
}

TEST_F(MouseWin, WaitPumpingOfZeroReturnsWithoutPumping) {
    ASSERT_TRUE(PostMessageA(window_.hwnd(), kTestMessage, 0, 0));
    WaitPumping(0);
    // The posted message stays queued until the pump below.
    EXPECT_EQ(CountOf(kTestMessage), 0u);
    PumpMessages();
    EXPECT_EQ(CountOf(kTestMessage), 1u);
}

TEST_F(MouseWin, WaitPumpingWaitsAndDispatchesWhatArrivesMeanwhile) {
    ASSERT_TRUE(PostMessageA(window_.hwnd(), kTestMessage, 0, 0));
    ASSERT_NE(SetTimer(window_.hwnd(), 1, 10, nullptr), 0u);
    const DWORD start = GetTickCount();
    WaitPumping(50);
    // Unsigned subtraction stays correct across a wrap of the tick counter.
    const DWORD waited = GetTickCount() - start;
    KillTimer(window_.hwnd(), 1);
    EXPECT_GE(waited, 50u);
    EXPECT_EQ(CountOf(kTestMessage), 1u);
    EXPECT_GE(CountOf(WM_TIMER), 1u);  // the timer came due during the wait
}

TEST_F(MouseWin, PumpMessagesLeavesTheQuitMessageToItsLoop) {
    ASSERT_TRUE(PostMessageA(window_.hwnd(), kTestMessage, 0, 0));
    PostQuitMessage(7);
    PumpMessages();
    EXPECT_EQ(CountOf(kTestMessage), 1u);
    MSG msg;
    // WM_QUIT is still queued with its exit code in wParam; removing it here keeps it from ending
    // a later loop.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}
