/*
 * Starts the practice board as a child process that logs to a fresh file in the temporary folder,
 * finds its top-level window, and answers the tests by reading that log. WaitFor is the base of
 * every wait here: it polls a condition while pumping this thread's messages, and WaitForLog,
 * WaitForActive and the constructor build on it. SyncInput clicks a fixed point and waits for that
 * click's log line, and Clicks leaves out lines carrying the same mark.
 */
#include "tests/win/board_process.h"

#include <chrono>
#include <fstream>

#include "screen/mouse_win.h"
#include "tests/win/test_window.h"  // SendLeftButton

namespace {

using Clock = std::chrono::steady_clock;

// Where SyncInput clicks, in window coordinates: the address box of the browser's toolbar, below
// the tab strip (which would move the window) and clear of the window buttons, for every browser.
constexpr POINT kSyncClick{400, 55};
// With 400 and 55 this is "\"window_x\":400,\"window_y\":55,"; the trailing comma keeps it from
// matching a line with 4001 or 550.
const std::string kSyncMark =
    "\"window_x\":" + std::to_string(kSyncClick.x) + ",\"window_y\":" + std::to_string(kSyncClick.y) + ",";

std::string BoardExe() {
    std::string path = TARVO_PRACTICE_BOARD_EXE;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // the build tree, as Wine sees it
    return path;
}

std::string TempLog(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    const std::string path = std::string(dir) + "practice_board_" + name + "_" + std::to_string(GetCurrentProcessId()) + ".jsonl";
    // Removes a leftover file from an earlier process with the same id, so Lines counts only this
    // board's lines.
    DeleteFileA(path.c_str());
    return path;
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (done()) return true;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(20);
    }
    // One last check after the deadline, so a condition that came true during the final sleep
    // still counts.
    return done();
}

void LetPass(int ms) {
    WaitFor([] { return false; }, ms);
}

bool RoundTrip(HWND window, int timeoutMs) {
    DWORD_PTR answer = 0;
    // Nonzero only if the window's thread handled WM_NULL within the timeout; a hung or vanished
    // window gives false.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeoutMs), &answer) != 0;
}

bool WaitForActive(HWND window, int timeoutMs) {
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const bool active = WaitFor(
        [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetForegroundWindow() == window && GetGUIThreadInfo(thread, &info) && info.hwndActive == window;
        },
        timeoutMs);
    return active && RoundTrip(window, timeoutMs);
}

Board::Board(const std::string& args, const char* logName) : log_(TempLog(logName)) {
    std::string command = "\"" + BoardExe() + "\" " + args + " --log \"" + log_ + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // On failure process_ stays zeroed, so the destructor closes no handles and window() stays
    // null.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process_)) return;
    HWND found = nullptr;
    if (WaitFor([&] { return (found = FindOwnWindow()) != nullptr && IsWindowVisible(found); }, 15000) && RoundTrip(found))
        window_ = found;
}

Board::~Board() {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (process_.hProcess) {
        // Gives the board 5 s to exit after WM_CLOSE, then ends it.
        if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    DeleteFileA(log_.c_str());
}

std::vector<std::string> Board::Lines(const std::string& part) const {
    // Reopened on each call, so each poll from WaitForLog sees lines appended since; a missing
    // file gives an empty result.
    std::ifstream in(log_);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

bool Board::WaitForLog(const std::string& part, size_t count, int timeoutMs) const {
    return WaitFor([&] { return Lines(part).size() >= count; }, timeoutMs);
}

std::vector<std::string> Board::Clicks() const {
    std::vector<std::string> clicks;
    for (std::string& line : Lines("\"event\":\"click\""))
        if (line.find(kSyncMark) == std::string::npos) clicks.push_back(std::move(line));
    return clicks;
}

bool Board::SyncInput() const {
    if (!window_) return false;
    // Counts earlier sync lines first, so a previous SyncInput's line cannot end this wait.
    const size_t before = Lines(kSyncMark).size();
    const RECT outer = Outer();
    MoveMouseAbsolute(outer.left + kSyncClick.x, outer.top + kSyncClick.y);
    SendLeftButton(true);
    SendLeftButton(false);
    return WaitForLog(kSyncMark, before + 1);
}

HWND Board::FindOwnWindow() const {
    struct Search {
        DWORD pid;
        HWND found;
    } search{process_.dwProcessId, nullptr};
    EnumWindows(
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            // Skips other processes' windows and child windows; returning FALSE stops the
            // enumeration at the first match.
            if (pid != s->pid || GetParent(h)) return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
