// The program itself as a separate process for the end-to-end tests: started from a fresh
// temporary folder holding a copy of its exe and the given settings file, found by its process id,
// driven through its buttons and read from the screen as a user would. Killed when the object goes
// if still running; the folder is removed.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "app/settings.h"
#include "tools/probe/status_reader_win.h"

// True when the build has the program to test (TARVO_PROGRAM_EXE).
bool ProgramAvailable();

// The settings these tests start from: the defaults, but not always on top, so that the windows the
// tests bring to the front come there.
SettingValues TestSettings();

class Program {
public:
    // Starts the program with "Glimmerix.ini" holding the settings beside it, and waits until its
    // main window is visible and its message loop runs. prepare, when given, is called with the program's folder before the
    // program starts. window() is null when it did not start or showed no window in time.
    explicit Program(const SettingValues& settings, const std::function<void(const std::string& folder)>& prepare = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    HWND window() const { return window_; }
    HWND control(int id) const { return ::GetDlgItem(window_, id); }
    const std::string& folder() const { return folder_; }
    DWORD thread() const { return process_.dwThreadId; }

    // Clicks a button as the click reaches the dialog: the button's BN_CLICKED command, sent to it.
    // True once the program has handled it.
    bool Press(int id) const;
    // A round trip through the program's message loop (see RoundTrip).
    bool RoundTrip() const;

    // A status line as the screen shows it (see StatusReader: the window must be unobscured).
    std::optional<std::string> Status(int slot) const;
    // Waits until status line `slot` reads `text`; false after the timeout.
    bool WaitForStatus(int slot, const std::string& text, int timeoutMs = 8000) const;
    // True while both hint buttons are disabled, as the program keeps them while it plays.
    bool Playing() const;

    // Posts WM_CLOSE and waits up to timeoutMs for the process to end: its exit code, or nullopt
    // when it is still running.
    std::optional<DWORD> Close(int timeoutMs = 5000);
    bool Running() const;

private:
    HWND FindMainWindow() const;

    std::string folder_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
    StatusReader reader_;
};
