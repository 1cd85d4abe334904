// The practice board as a separate process for the end-to-end tests: started with its options and
// a JSON-lines log in the temporary folder, found by its process id, closed when the object goes.
// Also the waits these tests share.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Waits until done() holds, pumping this thread's messages; false after the timeout.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 8000);

// Lets a span pass, pumping this thread's messages. Only for a span that a rule of the program under
// test gives (a timer's period), never in place of a condition.
void LetPass(int ms);

// A round trip through the message loop of the window's thread: true once that thread has answered
// a message sent to it, which it does only from its message loop (or a loop nested in a handler).
// Messages posted to it earlier may still be waiting: sent ones go first.
bool RoundTrip(HWND window, int timeoutMs = 10000);

// Waits until the window is the foreground window and its thread has made it its active window,
// then for a round trip through that thread: a change of the active window is done by the threads
// involved in turn, and this lets the last of them finish before the test goes on.
bool WaitForActive(HWND window, int timeoutMs = 8000);

// One practice board process, ended when the object goes.
class Board {
public:
    // Returns once the window shows its first picture: the board paints it before its message loop
    // starts (or window() is null when it did not start).
    Board(const std::string& args, const char* logName);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    HWND window() const { return window_; }
    RECT Outer() const {
        RECT r{};
        GetWindowRect(window_, &r);
        return r;
    }
    // Log lines holding every part.
    std::vector<std::string> Lines(const std::string& part) const;
    bool WaitForLog(const std::string& part, size_t count = 1, int timeoutMs = 8000) const;
    // Log lines of clicks, leaving out this test's own clicks on the frame (see SyncInput).
    std::vector<std::string> Clicks() const;

    // Waits until the board has handled every input sent to it so far, from any process: clicks the
    // browser's toolbar (which hits nothing of the game and moves nothing) and waits for that click
    // in the log. Input reaches a window in the order it was sent. The click makes the board the
    // active window.
    bool SyncInput() const;

private:
    HWND FindOwnWindow() const;

    std::string log_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};
