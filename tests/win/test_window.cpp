/*
 * Creates a real top-level window at a screen rectangle and paints it through a caller's function.
 * The constructor stores this object's pointer in GWLP_USERDATA before swapping in Proc, which
 * reads it back to hand WM_PAINT to the painter. The destructor restores DefWindowProcA before
 * destroying the window, and Flush paints at once and drains the queue.
 */
#include "tests/win/test_window.h"

#include <string>

namespace {

void RegisterOnce(const char* className) {
    WNDCLASSA existing{};
    // A class already registered in this module, for example by an earlier window, is reused with
    // its first settings.
    if (GetClassInfoA(GetModuleHandleA(nullptr), className, &existing)) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;  // replaced per window below
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    RegisterClassA(&wc);
}

}  // namespace

TestWindow::TestWindow(RECT outer, DWORD style, const char* className, const char* title, Painter painter)
    : painter_(std::move(painter)) {
    RegisterOnce(className);
    hwnd_ = CreateWindowExA(0, className, title, style, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (hwnd_) {
        // User data is set before Proc is installed, so Proc never receives a message while the
        // pointer to this object is missing.
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TestWindow::Proc));
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        Flush();
    }
}

TestWindow::~TestWindow() {
    if (hwnd_) {
        // Restoring the default procedure first keeps messages sent during destruction away from
        // Proc and this half-destroyed object.
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
        DestroyWindow(hwnd_);
        PumpMessages();
    }
}

HWND TestWindow::AddChild(const char* className, const char* text, int x, int y, int w, int h) {
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE, x, y, w, h, hwnd_, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

void TestWindow::Flush() {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
    PumpMessages();
    GdiFlush();
}

LRESULT CALLBACK TestWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // With no painter, DefWindowProcA handles WM_PAINT and validates the window, so the message
    // does not repeat.
    if (msg == WM_PAINT && self && self->painter_) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        self->painter_(dc, client);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}
