/*
 * Runs the program under test as a separate process and drives it from outside. The constructor
 * chains the steps: it locates the exe, makes a fresh temporary folder, copies the exe there,
 * writes the settings file, runs the optional prepare callback, starts the process and waits for
 * its main dialog. If any step fails, window_ stays null. The other methods then send button
 * commands to that window or read its status lines through StatusReader. The destructor kills the
 * process if it is still running and removes the folder.
 */
#include "tests/win/program_process.h"

#include <filesystem>
#include <fstream>

#include "res/resource.h"
#include "tests/win/board_process.h"  // WaitFor, RoundTrip

namespace {

std::string ProgramExe() {
#ifdef TARVO_PROGRAM_EXE
    std::string path = TARVO_PROGRAM_EXE;
    // Example: "/build/tarvo.exe" becomes "Z:/build/tarvo.exe".
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // the build tree, as Wine sees it
    return path;
#else
    return {};
#endif
}

// A new empty folder under the temporary folder, unique to this process and object.
std::string NewFolder() {
    // The static counter gives each call a new name. The loop moves past a folder that already
    // exists, such as one left over from an earlier process with the same id, and returns empty on
    // any other error.
    static int made = 0;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    for (;;) {
        const std::string folder =
            std::string(temp) + "tarvo_program_" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(++made);
        if (::CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
}

std::string FileName(const std::string& path) {
    // Either separator counts: "C:\a/b.exe" gives "b.exe". A path with no separator comes back
    // whole.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool ProgramAvailable() {
    return !ProgramExe().empty();
}

SettingValues TestSettings() {
    SettingValues settings = DefaultSettingValues();
    settings.alwaysOnTop = 0;
    return settings;
}

Program::Program(const SettingValues& settings, const std::function<void(const std::string& folder)>& prepare) {
    const std::string source = ProgramExe();
    if (source.empty()) return;
    folder_ = NewFolder();
    if (folder_.empty()) return;
    // The program reads its settings from Glimmerix.ini beside its exe.
    const std::string exe = folder_ + "\\" + FileName(source);
    // FALSE allows overwriting. On failure folder_ is already set, so the destructor still removes
    // the folder.
    if (!::CopyFileA(source.c_str(), exe.c_str(), FALSE)) return;
    std::ofstream(folder_ + "\\Glimmerix.ini", std::ios::binary) << SettingsFileText(settings);
    if (prepare) prepare(folder_);

    // The quotes keep a path with spaces as one argument. CreateProcessA takes a writable buffer,
    // so a non-const string is passed.
    std::string command = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!::CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &process_))
        return;
    // window_ is set only when the dialog appears within 15 seconds and a round trip through its
    // loop succeeds.
    HWND found = nullptr;
    // Visible before its message loop runs; commands are taken from then on.
    if (WaitFor([&] { return (found = FindMainWindow()) != nullptr; }, 15000) && ::RoundTrip(found)) window_ = found;
}

Program::~Program() {
    if (process_.hProcess) {
        // The wait of up to 5 seconds lets the process end before the folder removal below.
        if (Running()) {
            ::TerminateProcess(process_.hProcess, 1);
            ::WaitForSingleObject(process_.hProcess, 5000);
        }
        ::CloseHandle(process_.hProcess);
        ::CloseHandle(process_.hThread);
    }
    if (folder_.empty()) return;
    // The exe may stay locked for a moment after its process has ended.
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
        if (!error) return;
        ::Sleep(50);
    }
}

bool Program::Press(int id) const {
    DWORD_PTR answer = 0;
    // The button's own handle goes in lParam, as a real click carries it. The call returns zero on
    // failure or after the 10-second timeout.
    return ::SendMessageTimeoutA(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control(id)),
                                 SMTO_NORMAL, 10000, &answer) != 0;
}

bool Program::RoundTrip() const {
    return ::RoundTrip(window_);
}

std::optional<std::string> Program::Status(int slot) const {
    return reader_.Read(window_, slot);
}

bool Program::WaitForStatus(int slot, const std::string& text, int timeoutMs) const {
    return WaitFor([&] { return Status(slot) == text; }, timeoutMs);
}

bool Program::Playing() const {
    // False when no window was found.
    return window_ && !::IsWindowEnabled(control(IDC_SHOW_HINT)) && !::IsWindowEnabled(control(IDC_PLAY_HINT));
}

std::optional<DWORD> Program::Close(int timeoutMs) {
    if (!process_.hProcess) return std::nullopt;
    // With no window, nothing is posted and this only waits for the process to end on its own.
    if (window_) ::PostMessageA(window_, WM_CLOSE, 0, 0);
    // Pumping while waiting: the program may send messages to every window, ours too.
    if (!WaitFor([this] { return !Running(); }, timeoutMs)) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

bool Program::Running() const {
    // A zero-timeout wait returns WAIT_TIMEOUT only while the process has not ended.
    return process_.hProcess && ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND Program::FindMainWindow() const {
    struct Search {
        DWORD pid;
        HWND found;
    } search{process_.dwProcessId, nullptr};
    ::EnumWindows(
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(h, &pid);
            // The first window that passes every check is kept, and returning FALSE stops the
            // enumeration.
            char name[16] = {};
            ::GetClassNameA(h, name, sizeof(name));
            // The main dialog: a dialog window of its own, owned by no other, shown.
            if (pid != s->pid || std::string(name) != "#32770" || ::GetWindow(h, GW_OWNER) || !::IsWindowVisible(h)) return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
