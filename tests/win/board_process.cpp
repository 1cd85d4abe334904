#include "tests/win/board_process.h"

#include <chrono>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;

std::string BoardExe() {
    std::string path = TARVO_PRACTICE_BOARD_EXE;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // the build tree, as Wine sees it
    return path;
}

std::string TempLog(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    const std::string path = std::string(dir) + "practice_board_" + name + "_" + std::to_string(GetCurrentProcessId()) + ".jsonl";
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
    return done();
}

Board::Board(const std::string& args, const char* logName) : log_(TempLog(logName)) {
    std::string command = "\"" + BoardExe() + "\" " + args + " --log \"" + log_ + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process_)) return;
    WaitFor([this] { return (window_ = FindOwnWindow()) != nullptr && IsWindowVisible(window_); });
    // The first picture is on the screen once the first steps are logged or a moment has passed.
    WaitFor([this] { return !Lines("\"event\":\"screen\"").empty(); });
    Sleep(300);
}

Board::~Board() {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (process_.hProcess) {
        if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    DeleteFileA(log_.c_str());
}

std::vector<std::string> Board::Lines(const std::string& part) const {
    std::ifstream in(log_);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

bool Board::WaitForLog(const std::string& part, size_t count, int timeoutMs) const {
    return WaitFor([&] { return Lines(part).size() >= count; }, timeoutMs);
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
            if (pid != s->pid || GetParent(h)) return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
