// The program's menu commands, chosen as the menu chooses them (a WM_COMMAND with the item's id):
// the pages go through the shell to a browser stand-in, the About box and the bug-report window
// open, and monitoring pauses while the bug-report window is open. F1 opens the help file.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/play_controller.h"
#include "app/web_addresses.h"
#include "res/resource.h"
#include "tests/win/board_process.h"
#include "tests/win/browser_stand_in.h"
#include "tests/win/files.h"
#include "tests/win/program_process.h"
#include "tests/win/test_window.h"

namespace {

void Choose(const Program& program, int command) {
    ::PostMessageA(program.window(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// A visible top-level window of the program with the class and title.
HWND FindProgramWindow(const Program& program, const char* className, const char* title) {
    HWND found = ::FindWindowA(className, title);
    if (!found || !::IsWindowVisible(found)) return nullptr;
    DWORD mine = 0, theirs = 0;
    ::GetWindowThreadProcessId(program.window(), &mine);
    ::GetWindowThreadProcessId(found, &theirs);
    return mine == theirs ? found : nullptr;
}

TEST(ProgramMenuE2E, PagesAndTheAboutBoxOpenFromTheirCommands) {
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start";
    BrowserStandIn browser;
    ASSERT_TRUE(browser.Ready());
    Program program(TestSettings());
    ASSERT_NE(program.window(), nullptr);

    Choose(program, ID_ROOMS_GAME);
    ASSERT_TRUE(browser.WaitFor(1));
    Choose(program, ID_WEBSITE);
    ASSERT_TRUE(browser.WaitFor(2));
    Choose(program, ID_REQUEST_FEATURE);
    ASSERT_TRUE(browser.WaitFor(3));
    EXPECT_EQ(browser.Opened(), (std::vector<std::string>{kGamePageUrl, kForumUrl, kFeatureRequestUrl}));

    Choose(program, ID_ABOUT);
    HWND about = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (about = FindProgramWindow(program, "#32770", "About Ravok Tarvo")) != nullptr; }));
    // Modal: the main window takes no input until it closes.
    EXPECT_FALSE(::IsWindowEnabled(program.window()));
    ::PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(about) && ::IsWindowEnabled(program.window()); }));
}

TEST(ProgramMenuE2E, MonitoringPausesWhileTheBugReportWindowIsOpen) {
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start";
    std::optional<Board> board;
    board.emplace("--pos 260,40", "menu_bug");
    Program program(TestSettings());
    ASSERT_NE(program.window(), nullptr);
    ASSERT_TRUE(program.WaitForStatus(0, "Monitoring game...", 20000)) << program.Status(0).value_or("(unreadable)");

    Choose(program, ID_BUG_REPORT);
    HWND report = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (report = FindProgramWindow(program, "libKVDlg", "Send Bug Report")) != nullptr; }));
    // The window sits clear of the status lines, or they could not be read.
    RECT main{}, bug{};
    ::GetWindowRect(program.window(), &main);
    ::GetWindowRect(report, &bug);
    ::SetWindowPos(report, nullptr, main.right + 900, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The game goes away, but nothing is read while the report is open: the line keeps its text
    // over two of the monitor's ticks, each of which would have read the screen.
    board.reset();
    LetPass(2 * static_cast<int>(kMonitorPeriodMs));
    ASSERT_TRUE(program.RoundTrip());
    EXPECT_EQ(program.Status(0), "Monitoring game...");
    ::PostMessageA(report, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(report); }));
    EXPECT_TRUE(program.WaitForStatus(0, "Game Not Found", 8000)) << program.Status(0).value_or("(unreadable)");
}

// The text of a message box of the program over its main window, which is then closed; nullopt
// while none shows.
std::optional<std::string> TakeProgramMessage(const Program& program) {
    struct Search {
        HWND owner;
        HWND found;
    } search{program.window(), nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM data) WINAPI -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (::GetWindow(window, GW_OWNER) != s->owner || !::IsWindowVisible(window) || WindowClassName(window) != "#32770")
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) return std::nullopt;
    std::string text;
    for (HWND child = ::GetWindow(search.found, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (WindowClassName(child) == "Static") text += WindowText(child);
    ::PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return text;
}

// F1 pressed on the keyboard while the program's main window is in front.
bool PressF1(const Program& program) {
    // Keys go to the foreground thread's active window once that thread has made it active.
    ::SetForegroundWindow(program.window());
    if (!WaitForActive(program.window())) return false;
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_F1;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, keys, sizeof(INPUT)) == 2;
}

TEST(ProgramMenuE2E, F1OpensTheHelpFileBesideTheProgram) {
#ifndef TARVO_PROGRAM_EXE
    GTEST_SKIP() << "this build has no program to start";
#else
    BrowserStandIn browser;
    ASSERT_TRUE(browser.Ready());
    // Web pages open in the browser, as on a usual machine.
    RegistryValueOverride association(HKEY_CLASSES_ROOT, ".html", nullptr, "htmlfile");
    ASSERT_TRUE(association.ok());
    Program program(TestSettings());
    ASSERT_NE(program.window(), nullptr);
    const std::string help = program.folder() + "\\RavokTarvo.html";

    // Not there yet: a message says where it was looked for.
    ASSERT_TRUE(PressF1(program));
    std::optional<std::string> said;
    ASSERT_TRUE(WaitFor([&] { return (said = TakeProgramMessage(program)).has_value(); }));
    EXPECT_NE(said->find("not found"), std::string::npos) << *said;
    EXPECT_NE(said->find(help), std::string::npos) << *said;
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(program.window()) != FALSE; })) << "the message stays";

    // The instructions, as the build puts them beside the program (in the build tree, as Wine sees it).
    const std::string programExe = TARVO_PROGRAM_EXE;
    const std::string built = "Z:" + programExe.substr(0, programExe.find_last_of('/') + 1) + "RavokTarvo.html";
    ASSERT_TRUE(::CopyFileA(built.c_str(), help.c_str(), FALSE)) << built;
    ASSERT_TRUE(PressF1(program));
    ASSERT_TRUE(browser.WaitFor(1));
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"file://" + UnixPath(help)});
    EXPECT_FALSE(TakeProgramMessage(program).has_value());
#endif
}

}  // namespace
