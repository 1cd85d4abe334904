// practice_board.exe: the practice game in a stand-in browser window, for the end-to-end tests and
// the demo. The window only shows what BoardSession renders and hands it the input: clicks where
// the cursor is, the mouse wheel, Ctrl+0 and size changes. Options: see BoardUsage().
#include <windows.h>
#include <windowsx.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/board/session.h"

namespace {

using practice::BoardOptions;
using practice::BoardSession;
using practice::Canvas;

// Timer id for the game step. WM_TIMER checks it together with the frame window, so only this
// timer on top_ advances the game.
constexpr UINT_PTR kStepTimer = 1;

// Owns the session and two native windows, the popup frame top_ and its page child page_. Both
// windows are created with this object as their create parameter, so Proc routes every message of
// either window to Handle. Each input is turned into game-window coordinates and passed to the
// session. picture_ holds the last full rendering, and both windows paint their own part of it.
class BoardWindow {
public:
    explicit BoardWindow(const BoardOptions& options) : session_(options) {}
    // Not copyable, because both windows keep a raw pointer to this object in their user data.
    BoardWindow(const BoardWindow&) = delete;
    BoardWindow& operator=(const BoardWindow&) = delete;

    bool Create(HINSTANCE instance);
    int Run();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    void OnPaint(HWND hwnd);
    void OnTimer();
    void OnMouseMove(HWND hwnd, LPARAM lp);
    void OnMouseLeave();
    void OnButtonDown(HWND hwnd, LPARAM lp);
    void OnNonClientButtonDown(LPARAM lp);
    void OnWheel(WPARAM wp, bool horizontal);
    void OnSize();
    void OnDestroy();
    LRESULT OnHitTest(HWND hwnd, LPARAM lp);
    void ResetZoom();

    // Game-window coordinates (from the top-left corner of the outer window) of a client point.
    Point WindowPointOf(HWND hwnd, int clientX, int clientY) const;
    void LayoutChildren();
    void Redraw(bool frameToo);

    BoardSession session_;
    // The whole outer window's rendering, refreshed only by Render calls from Create and Redraw.
    Canvas picture_;
    HWND top_ = nullptr;
    HWND page_ = nullptr;
    // Whether a WM_MOUSELEAVE notification has been requested. One flag serves both windows, and
    // each request lasts for a single leave.
    bool trackingLeave_ = false;
};

// Registering an existing class again would fail, so an already registered class is reused. When
// both names are the same, as for one kind, the second call returns early.
bool RegisterBoardClass(HINSTANCE instance, const char* name, WNDPROC proc) {
    WNDCLASSA existing{};
    if (GetClassInfoA(instance, name, &existing)) return true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

// Registers both classes, creates the frame and then its page child at the session's rectangle,
// and renders picture_ before the window is shown so the first paint has content. The step timer
// starts last. Returns false at the first failure.
bool BoardWindow::Create(HINSTANCE instance) {
    const BoardOptions& o = session_.Options();
    const char* topClass = practice::TopLevelClass(o.browser);
    const char* pageClass = practice::PageClass(o.browser);
    if (!RegisterBoardClass(instance, topClass, &BoardWindow::Proc) ||
        !RegisterBoardClass(instance, pageClass, &BoardWindow::Proc))
        return false;
    // A popup: its outer rectangle is its client area, so window and game coordinates agree.
    top_ = CreateWindowExA(0, topClass, practice::WindowTitle(o.browser).c_str(),
                           WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, o.x, o.y, o.width, o.height, nullptr,
                           nullptr, instance, this);
    if (!top_) return false;
    // The session's rectangle is inclusive, hence the + 1 on the width and the height.
    const Rect r = session_.Browser().PageChildRect();
    page_ = CreateWindowExA(0, pageClass, practice::PageText(o.browser), WS_CHILD | WS_VISIBLE, r.left, r.top,
                            r.right - r.left + 1, r.bottom - r.top + 1, top_, nullptr, instance, this);
    if (!page_) return false;
    session_.Render(picture_);
    ShowWindow(top_, SW_SHOW);
    SetForegroundWindow(top_);
    UpdateWindow(top_);
    SetTimer(top_, kStepTimer, practice::Game::kStepMs, nullptr);
    return true;
}

int BoardWindow::Run() {
    MSG msg;
    // GetMessageA returns -1 on error and 0 on WM_QUIT, and either one ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Ctrl+0 resets the page zoom whichever of the board's windows has the focus.
        if (msg.message == WM_KEYDOWN && (msg.wParam == '0' || msg.wParam == VK_NUMPAD0) && GetKeyState(VK_CONTROL) < 0) {
            ResetZoom();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // For WM_QUIT, wParam is the code given to PostQuitMessage, which is 0 from OnDestroy.
    return static_cast<int>(msg.wParam);
}

// Stores the object pointer from CreateWindowExA's last argument at WM_NCCREATE, the first message
// that carries it. Messages that arrive before it, such as WM_GETMINMAXINFO, find no pointer and
// go to DefWindowProcA.
LRESULT CALLBACK BoardWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<BoardWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return self ? self->Handle(hwnd, msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
}

LRESULT BoardWindow::Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Reporting the background as erased stops the default handler from filling it before
            // WM_PAINT, which would show as flicker.
            return 1;
        case WM_TIMER:
            if (wp == kStepTimer && hwnd == top_) OnTimer();
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(hwnd, lp);
            return 0;
        case WM_MOUSELEAVE:
            OnMouseLeave();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnButtonDown(hwnd, lp);
            return 0;
        case WM_NCLBUTTONDOWN:
            // The press is reported, then the break passes it on to DefWindowProcA, so a press on
            // the caption still starts dragging the window.
            if (hwnd == top_) OnNonClientButtonDown(lp);
            break;
        case WM_NCHITTEST:
            // Only the frame gets the custom hit test; the page child keeps the default one.
            if (hwnd == top_) return OnHitTest(hwnd, lp);
            break;
        case WM_MOUSEWHEEL:
            OnWheel(wp, false);
            return 0;
        case WM_MOUSEHWHEEL:
            OnWheel(wp, true);
            return 0;
        case WM_SIZE:
            // Size messages of the child, which LayoutChildren causes, are ignored; only the
            // frame's size reaches the session.
            if (hwnd == top_) OnSize();
            return 0;
        case WM_DESTROY:
            if (hwnd == top_) OnDestroy();
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Converts the client point to screen coordinates, then makes it relative to the frame's outer
// top-left. For top_ this leaves the point unchanged. For a child placed at (8, 70), client (10,
// 5) becomes (18, 75).
Point BoardWindow::WindowPointOf(HWND hwnd, int clientX, int clientY) const {
    POINT p{clientX, clientY};
    ClientToScreen(hwnd, &p);
    RECT outer;
    GetWindowRect(top_, &outer);
    return {p.x - outer.left, p.y - outer.top};
}

void BoardWindow::OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // The whole window's picture, placed so that this window's part lands on it; the context clips.
    const Point origin = WindowPointOf(hwnd, 0, 0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture_.Width();
    info.bmiHeader.biHeight = -picture_.Height();  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // Drawing at minus the origin shifts the whole picture: for a child at (8, 70), the picture
    // starts at (-8, -70), so client pixel (0, 0) shows picture pixel (8, 70).
    SetDIBitsToDevice(dc, -origin.x, -origin.y, static_cast<DWORD>(picture_.Width()), static_cast<DWORD>(picture_.Height()), 0, 0,
                      0, static_cast<UINT>(picture_.Height()), picture_.Bytes(), &info, DIB_RGB_COLORS);
    EndPaint(hwnd, &ps);
}

// Renders once into picture_, then invalidates the windows so they repaint from it. The frame is
// invalidated only when frameToo is set (after a resize). Otherwise only the page child repaints,
// and the frame keeps what it last painted.
void BoardWindow::Redraw(bool frameToo) {
    session_.Render(picture_);
    if (frameToo) InvalidateRect(top_, nullptr, FALSE);
    InvalidateRect(page_, nullptr, FALSE);
}

void BoardWindow::OnTimer() {
    session_.Step();
    Redraw(false);
}

void BoardWindow::OnMouseMove(HWND hwnd, LPARAM lp) {
    // Leave tracking covers one WM_MOUSELEAVE, so it is requested again on the first move after
    // each leave. If the request fails the flag stays false and the next move retries.
    if (!trackingLeave_) {
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd, 0};
        trackingLeave_ = TrackMouseEvent(&t) != FALSE;
    }
    session_.MouseMove(WindowPointOf(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
}

void BoardWindow::OnMouseLeave() {
    trackingLeave_ = false;
    // Clearing the flag makes the next move in either window ask for leave tracking again.
    session_.MouseMove(std::nullopt);
}

void BoardWindow::OnButtonDown(HWND hwnd, LPARAM lp) {
    POINT screen{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(hwnd, &screen);
    const Point at = WindowPointOf(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    session_.Click(at, {screen.x, screen.y});
    // The window buttons drawn at the top right: minimise and close.
    const int w = session_.Browser().Width();
    if (at.y >= 6 && at.y <= 24 && at.x >= w - 26) {
        DestroyWindow(top_);
        return;
    }
    if (at.y >= 6 && at.y <= 24 && at.x >= w - 66 && at.x < w - 46) ShowWindow(top_, SW_MINIMIZE);
    Redraw(false);
}

// For non-client messages lp holds screen coordinates, so subtracting the outer top-left gives the
// game-window point. No redraw follows.
void BoardWindow::OnNonClientButtonDown(LPARAM lp) {
    // A press on the tab strip (which moves the window) is a click on the frame all the same.
    RECT outer;
    GetWindowRect(top_, &outer);
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    session_.Click({x - outer.left, y - outer.top}, {x, y});
}

// HTCAPTION over the top 36 rows, except their last 70 columns, makes the system drag the window.
// With a width of 1000, x 0..929 drags and x 930..999 stays client for the window buttons.
LRESULT BoardWindow::OnHitTest(HWND hwnd, LPARAM lp) {
    RECT outer;
    GetWindowRect(hwnd, &outer);
    const int x = GET_X_LPARAM(lp) - outer.left, y = GET_Y_LPARAM(lp) - outer.top;
    // The tab strip moves the window, as a browser's does; the rest is client.
    if (y >= 0 && y < 36 && x < (outer.right - outer.left) - 70) return HTCAPTION;
    return HTCLIENT;
}

void BoardWindow::OnWheel(WPARAM wp, bool horizontal) {
    // A horizontal wheel, or a vertical wheel with Shift held, scrolls sideways. The delta is the
    // signed raw value, positive away from the user.
    session_.Wheel(GET_WHEEL_DELTA_WPARAM(wp), horizontal || (GET_KEYSTATE_WPARAM(wp) & MK_SHIFT));
    Redraw(false);
}

// Sends the new outer size to the session, moves the child to the session's new rectangle and
// repaints both windows, since DrawFrame places the window buttons by the width.
void BoardWindow::OnSize() {
    RECT outer;
    GetWindowRect(top_, &outer);
    session_.Resized(outer.right - outer.left, outer.bottom - outer.top);
    LayoutChildren();
    Redraw(true);
}

void BoardWindow::LayoutChildren() {
    // page_ is still null while top_ is being created, so a size message at that point only
    // updates the session.
    if (!page_) return;
    const Rect r = session_.Browser().PageChildRect();
    SetWindowPos(page_, nullptr, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, SWP_NOZORDER | SWP_NOACTIVATE);
}

void BoardWindow::ResetZoom() {
    session_.ResetZoom();
    Redraw(false);
}

// Stops the step timer and tells the session to exit. PostQuitMessage(0) then makes GetMessageA
// return 0, so Run returns 0.
void BoardWindow::OnDestroy() {
    KillTimer(top_, kStepTimer);
    session_.Exit();
    PostQuitMessage(0);
}

}  // namespace

// __argc and __argv are the C runtime's parsed command line, since WinMain receives it only as one
// string. Exit codes: 2 for bad options, with the usage text on stderr; 1 if a window cannot be
// created; otherwise Run's result.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    std::string error;
    const std::optional<BoardOptions> options = practice::ParseBoardOptions(__argc, __argv, &error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), practice::BoardUsage());
        return 2;
    }
    BoardWindow window(*options);
    if (!window.Create(instance)) {
        std::fprintf(stderr, "practice_board: cannot create the window\n");
        return 1;
    }
    return window.Run();
}
