// The program's tray icon, tray menu and fold, driven from outside as the shell and the user drive
// them: tray callbacks posted as the shell posts them, menu items chosen with the keyboard.
#include <gtest/gtest.h>
#include <windows.h>
// (after windows.h, whose types it uses)
#include <shellapi.h>

#include <string>

#include "app/skin_layout.h"
#include "res/resource.h"
#include "tests/win/board_process.h"
#include "tests/win/program_process.h"

namespace {

constexpr UINT kTrayMessage = WM_USER + 25;

std::string Ini(bool minimizeToTray) {
    return std::string("[SPEED]\r\nPlaySpeed:=2\r\n[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=") +
           (minimizeToTray ? "1" : "0") +
           "\r\nAlwaysOnTop:=0\r\n[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n"
           "[SOUND]\r\nPlaySoundOnStart2:=0\r\n";
}

// A visible top-level window of the process with the class (and title, when given).
HWND FindProcessWindow(DWORD pid, const char* className, const char* title = nullptr) {
    struct Search {
        DWORD pid;
        const char* className;
        const char* title;
        HWND found;
    } search{pid, className, title, nullptr};
    ::EnumWindows(
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(h, &owner);
            char name[64] = {}, text[64] = {};
            ::GetClassNameA(h, name, sizeof name);
            ::GetWindowTextA(h, text, sizeof text);
            if (owner != s->pid || !::IsWindowVisible(h) || std::string(name) != s->className) return TRUE;
            if (s->title && std::string(text) != s->title) return TRUE;
            s->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DWORD ProcessOf(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Whether the shell holds the program's tray icon (id 1 of its window): only an icon that exists
// can be modified.
bool TrayIconShown(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_TIP;
    lstrcpyA(data.szTip, "Ravok Tarvo");
    return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void Key(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
    ::Sleep(100);
}

class ProgramTrayE2E : public ::testing::Test {};

// Minimises the program to the tray and waits until it is hidden.
bool HideToTray(const Program& program) {
    ::PostMessageA(program.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return WaitFor([&] { return !::IsWindowVisible(program.window()); }, 3000);
}

TEST_F(ProgramTrayE2E, TrayIconAnswersItsCallbacksAndItsMenu) {
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start";
    Program program(Ini(true));
    ASSERT_NE(program.window(), nullptr);
    HWND window = program.window();
    const DWORD pid = ProcessOf(window);
    ASSERT_TRUE(HideToTray(program));
    EXPECT_TRUE(WaitFor([&] { return TrayIconShown(window); }, 3000));

    // Another icon's callback and a single left click do nothing.
    ::PostMessageA(window, kTrayMessage, 2, WM_RBUTTONDOWN);
    ::PostMessageA(window, kTrayMessage, 1, WM_LBUTTONDOWN);
    ::PostMessageA(window, kTrayMessage, 1, WM_LBUTTONUP);
    ::Sleep(700);
    EXPECT_EQ(FindProcessWindow(pid, "#32768"), nullptr);
    EXPECT_FALSE(::IsWindowVisible(window));

    // The right button going down opens the menu; Escape closes it.
    ::PostMessageA(window, kTrayMessage, 1, WM_RBUTTONDOWN);
    ASSERT_TRUE(WaitFor([&] { return FindProcessWindow(pid, "#32768") != nullptr; }, 3000));
    Key(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return FindProcessWindow(pid, "#32768") == nullptr; }, 3000));

    // WM_CONTEXTMENU opens it too; "Options" opens the options dialog while the window stays hidden.
    ::PostMessageA(window, kTrayMessage, 1, WM_CONTEXTMENU);
    ASSERT_TRUE(WaitFor([&] { return FindProcessWindow(pid, "#32768") != nullptr; }, 3000));
    Key(VK_DOWN);  // Restore
    Key(VK_DOWN);  // Options (the separator is skipped)
    Key(VK_RETURN);
    HWND options = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (options = FindProcessWindow(pid, "#32770", "Program options")) != nullptr; }, 5000));
    EXPECT_FALSE(::IsWindowVisible(window));
    ::PostMessageA(options, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(options); }, 3000));

    // "Restore" shows the window again and takes the icon away.
    ::PostMessageA(window, kTrayMessage, 1, WM_RBUTTONDOWN);
    ASSERT_TRUE(WaitFor([&] { return FindProcessWindow(pid, "#32768") != nullptr; }, 3000));
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) && !::IsIconic(window); }, 3000));
    EXPECT_TRUE(WaitFor([&] { return !TrayIconShown(window); }, 3000));

    // "Exit" ends the program, the icon with it.
    ASSERT_TRUE(HideToTray(program));
    ::PostMessageA(window, kTrayMessage, 1, WM_RBUTTONDOWN);
    ASSERT_TRUE(WaitFor([&] { return FindProcessWindow(pid, "#32768") != nullptr; }, 3000));
    Key(VK_UP);  // the last item: Exit
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !program.Running(); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return !TrayIconShown(window); }, 3000));
}

TEST_F(ProgramTrayE2E, RestoreAndDoubleClickBringTheWindowBackAndADoubleClickToTheFront) {
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start";
    // Another program in front: the practice board.
    Board board("--pos 260,40", "tray_front");
    Program program(Ini(true));
    ASSERT_NE(program.window(), nullptr);
    HWND window = program.window();

    ASSERT_TRUE(HideToTray(program));
    ::SetForegroundWindow(board.window());
    ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == board.window(); }, 3000));
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(ID_TRAY_RESTORE, 0), 0);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) && !::IsIconic(window); }, 3000));
    EXPECT_TRUE(WaitFor([&] { return !TrayIconShown(window); }, 3000));
    // (Whether it comes to the front is the platform's: Wine activates a window restored from
    // minimised, Windows keeps the foreground where it was. The program itself asks for nothing.)

    ASSERT_TRUE(HideToTray(program));
    ::SetForegroundWindow(board.window());
    ::PostMessageA(window, kTrayMessage, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) && !::IsIconic(window); }, 3000));
    EXPECT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == window; }, 3000));
    EXPECT_TRUE(WaitFor([&] { return !TrayIconShown(window); }, 3000));
}

int OuterHeight(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r.bottom - r.top;
}

TEST_F(ProgramTrayE2E, FoldingTwiceRestoresTheWindowAndKeepsShowHintOffWhilePlaying) {
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start";
    Board board("--pos 260,40 --screen play --freeze --seed 4", "fold");
    Program program(Ini(false));
    ASSERT_NE(program.window(), nullptr);
    HWND window = program.window();
    const int unfolded = OuterHeight(window);

    program.Press(IDC_COLLAPSE);
    ASSERT_TRUE(WaitFor([&] { return OuterHeight(window) == unfolded - kFoldDistance; }, 3000)) << OuterHeight(window);
    EXPECT_FALSE(::IsWindowVisible(program.control(IDC_BOARD_DISPLAY)));
    EXPECT_FALSE(::IsWindowEnabled(program.control(IDC_SHOW_HINT)));
    program.Press(IDC_COLLAPSE);
    ASSERT_TRUE(WaitFor([&] { return OuterHeight(window) == unfolded; }, 3000)) << OuterHeight(window);
    EXPECT_TRUE(::IsWindowVisible(program.control(IDC_BOARD_DISPLAY)));
    EXPECT_TRUE(::IsWindowEnabled(program.control(IDC_SHOW_HINT)));

    // Folded while autoplay runs, then unfolded: Show Hint stays off until autoplay stops.
    ASSERT_TRUE(program.WaitForStatus(0, "Monitoring game...", 20000));
    program.Press(IDC_AUTOPLAY);
    ASSERT_TRUE(WaitFor([&] { return program.Playing(); }));
    program.Press(IDC_COLLAPSE);
    program.Press(IDC_COLLAPSE);
    ASSERT_TRUE(
        WaitFor([&] { return OuterHeight(window) == unfolded && ::IsWindowVisible(program.control(IDC_BOARD_DISPLAY)); }, 3000));
    ::Sleep(300);
    EXPECT_FALSE(::IsWindowEnabled(program.control(IDC_SHOW_HINT)));
    program.Press(IDC_AUTOPLAY);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(program.control(IDC_SHOW_HINT)) != FALSE; }, 3000));
}

}  // namespace
