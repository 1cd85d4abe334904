// Real windows for the Win32 tests: a top-level window at a given screen rectangle that paints
// itself with a caller's function.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "screen/mouse_win.h"  // PumpMessages

class TestWindow {
public:
    using Painter = std::function<void(HDC dc, const RECT& client)>;

    // Outer rectangle (left, top, right, bottom) in screen coordinates.
    TestWindow(RECT outer, DWORD style = WS_POPUP | WS_VISIBLE, const char* className = "TarvoTestWindow",
               const char* title = "Tarvo test window", Painter painter = {});
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Adds a child control of the given class at client position.
    HWND AddChild(const char* className, const char* text, int x, int y, int w, int h);
    // Paints now and lets the window manager settle.
    void Flush();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
    Painter painter_;
};

// A window's text and class name (up to 1023 characters).
inline std::string WindowText(HWND window) {
    char text[1024] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}
inline std::string WindowClassName(HWND window) {
    char name[256] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

// The left mouse button going down or up where the cursor is, as the user's hand would press it.
inline void SendLeftButton(bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &input, sizeof input);
}

// Lets this thread's windows handle everything queued for them and paint, then puts what they drew
// on the screen, so that what a test reads back from the screen is what the windows have drawn.
// Input sent to them is queued as it is sent. Under Wine a thread's drawing reaches the screen when
// the thread waits for messages, as it does here for no time at all; GDI's batch is flushed too.
inline void Settle() {
    PumpMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    PumpMessages();
    ::GdiFlush();
}
