// The practice board as a separate process for the end-to-end tests: started with its options and
// a JSON-lines log in the temporary folder, found by its process id, closed when the object goes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Waits until done() holds, pumping this thread's messages; false after the timeout.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 8000);

// One practice board process, ended when the object goes.
class Board {
public:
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

private:
    HWND FindOwnWindow() const;

    std::string log_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};
