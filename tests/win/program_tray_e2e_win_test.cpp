// The program's tray icon, tray menu and fold, driven from outside as the shell and the user drive
// them: tray callbacks delivered to the window as the shell delivers them, menu items chosen with
// keys.
#include <gtest/gtest.h>
#include <windows.h>
// (after windows.h, whose types it uses)
#include <shellapi.h>

#include <initializer_list>
#include <string>

#include "app/skin_layout.h"
#include "res/resource.h"
#include "tests/win/board_process.h"
#include "tests/win/dib.h"
#include "tests/win/program_process.h"

namespace {

constexpr UINT kTrayMessage = WM_USER + 25;

SettingValues Settings(bool minimizeToTray) {
    SettingValues settings = TestSettings();
    settings.minimizeToTray = minimizeToTray;
    return settings;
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

// A tray callback as the shell delivers it: posted, for the program may open its menu, whose loop
// runs until the menu closes.
void Notify(HWND window, UINT mouseMessage) {
    ::PostMessageA(window, kTrayMessage, 1, mouseMessage);
}

// The same callback sent, for one that opens nothing: true once the program has handled it.
bool NotifyHandled(HWND window, UINT icon, UINT mouseMessage) {
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutA(window, kTrayMessage, icon, mouseMessage, SMTO_NORMAL, 10000, &answer) != 0;
}

// The tray menu once it is ready for keys: the program's thread is in menu mode, the menu's loop
// holds the mouse capture (Wine gives it to the menu's window), and the menu is on the screen. Null
// after the timeout.
HWND WaitForTrayMenu(HWND window) {
    const DWORD pid = ProcessOf(window);
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    HWND menu = nullptr;
    const bool ready = WaitFor(
        [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            if (!::GetGUIThreadInfo(thread, &info) || !(info.flags & GUI_INMENUMODE)) return false;
            menu = FindProcessWindow(pid, "#32768");
            return menu != nullptr && info.hwndCapture != nullptr;
        },
        5000);
    return ready ? menu : nullptr;
}

bool TrayMenuClosed(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) && !(info.flags & GUI_INMENUMODE) &&
           FindProcessWindow(ProcessOf(window), "#32768") == nullptr;
}

// The tray menu's items, top to bottom (a separator between each two).
enum TrayItem { kRestore, kOptions, kExit };

// The item the menu shows highlighted, read from the screen as the user sees it: the band of rows
// in the system's highlight colour; each item with its separator takes a third of the menu's
// height. -1 while none is.
int HighlightedItem(HWND menu) {
    RECT r{};
    if (!::GetWindowRect(menu, &r) || r.bottom <= r.top) return -1;
    const auto pixels = ScreenPixels(r);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    int rows = 0, sum = 0;
    for (int y = 0; y < pixels->height(); ++y) {
        int lit = 0;
        for (int x = 0; x < pixels->width(); ++x) lit += pixels->At(x, y) == highlight;
        if (lit > pixels->width() / 2) ++rows, sum += y;
    }
    return rows ? (sum / rows) * 3 / pixels->height() : -1;
}

// A key for the open menu, handed to the menu's own loop as the keyboard would: a key going down
// and up, posted to the menu's window. Under Wine, the first menu that a hidden window opens does
// not get the keyboard (the hidden window's loss of the input focus reaches the program after it
// has made itself the foreground window, and the desktop becomes the foreground window), so typed
// keys would never reach it.
void MenuKey(HWND menu, WORD key) {
    ::PostMessageA(menu, WM_KEYDOWN, key, 1);
    ::PostMessageA(menu, WM_KEYUP, key, 0xC0000001);
}

// Moves the highlight with the keys, waits until it rests on the item, then chooses it with Return.
bool ChooseTrayItem(HWND menu, std::initializer_list<WORD> keys, int item) {
    for (WORD key : keys) MenuKey(menu, key);
    if (!WaitFor([&] { return HighlightedItem(menu) == item; }, 5000)) return false;
    MenuKey(menu, VK_RETURN);
    return true;
}

class ProgramTrayE2E : public ::testing::Test {};

// Minimises the program to the tray and waits until it is hidden.
bool HideToTray(const Program& program) {
    ::PostMessageA(program.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return WaitFor([&] { return !::IsWindowVisible(program.window()); }, 3000);
}

TEST_F(ProgramTrayE2E, TrayIconAnswersItsCallbacksAndItsMenu) {
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start";
    Program program(Settings(true));
    ASSERT_NE(program.window(), nullptr);
    HWND window = program.window();
    const DWORD pid = ProcessOf(window);
    ASSERT_TRUE(HideToTray(program));
    EXPECT_TRUE(WaitFor([&] { return TrayIconShown(window); }, 3000));

    // Another icon's callback and a single left click do nothing: once each has been handled, no
    // menu shows and the window stays hidden.
    EXPECT_TRUE(NotifyHandled(window, 2, WM_RBUTTONDOWN));
    EXPECT_TRUE(NotifyHandled(window, 1, WM_LBUTTONDOWN));
    EXPECT_TRUE(NotifyHandled(window, 1, WM_LBUTTONUP));
    EXPECT_EQ(FindProcessWindow(pid, "#32768"), nullptr);
    EXPECT_FALSE(::IsWindowVisible(window));

    // The right button going down opens the menu; Escape closes it.
    Notify(window, WM_RBUTTONDOWN);
    HWND menu = WaitForTrayMenu(window);
    ASSERT_NE(menu, nullptr);
    MenuKey(menu, VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return TrayMenuClosed(window); }, 3000));

    // WM_CONTEXTMENU opens it too; "Options" opens the options dialog while the window stays hidden.
    Notify(window, WM_CONTEXTMENU);
    ASSERT_NE(menu = WaitForTrayMenu(window), nullptr);
    ASSERT_TRUE(ChooseTrayItem(menu, {VK_DOWN, VK_DOWN}, kOptions)) << "highlighted: " << HighlightedItem(menu);
    HWND options = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (options = FindProcessWindow(pid, "#32770", "Program options")) != nullptr; }, 5000));
    EXPECT_FALSE(::IsWindowVisible(window));
    ::PostMessageA(options, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(options); }, 3000));

    // "Restore" shows the window again and takes the icon away.
    Notify(window, WM_RBUTTONDOWN);
    ASSERT_NE(menu = WaitForTrayMenu(window), nullptr);
    ASSERT_TRUE(ChooseTrayItem(menu, {VK_DOWN}, kRestore)) << "highlighted: " << HighlightedItem(menu);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) && !::IsIconic(window); }, 3000));
    EXPECT_TRUE(WaitFor([&] { return !TrayIconShown(window); }, 3000));

    // "Exit" ends the program, the icon with it.
    ASSERT_TRUE(HideToTray(program));
    Notify(window, WM_RBUTTONDOWN);
    ASSERT_NE(menu = WaitForTrayMenu(window), nullptr);
    ASSERT_TRUE(ChooseTrayItem(menu, {VK_UP}, kExit)) << "highlighted: " << HighlightedItem(menu);
    EXPECT_TRUE(WaitFor([&] { return !program.Running(); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return !TrayIconShown(window); }, 3000));
}

// Makes the board the active window, and waits until the program has done its part of the change
// (under Wine a late step of an earlier change would otherwise move the foreground again).
bool BoardInFront(const Board& board, const Program& program) {
    ::SetForegroundWindow(board.window());
    return WaitForActive(board.window()) && program.RoundTrip();
}

TEST_F(ProgramTrayE2E, RestoreAndDoubleClickBringTheWindowBackAndADoubleClickToTheFront) {
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start";
    // Another program in front: the practice board.
    Board board("--pos 260,40", "tray_front");
    Program program(Settings(true));
    ASSERT_NE(program.window(), nullptr);
    HWND window = program.window();

    ASSERT_TRUE(HideToTray(program));
    ASSERT_TRUE(BoardInFront(board, program));
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(ID_TRAY_RESTORE, 0), 0);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) && !::IsIconic(window); }, 3000));
    EXPECT_TRUE(WaitFor([&] { return !TrayIconShown(window); }, 3000));
    // (Whether it comes to the front is the platform's: Wine activates a window restored from
    // minimised, Windows keeps the foreground where it was. The program itself asks for nothing.)

    ASSERT_TRUE(HideToTray(program));
    ASSERT_TRUE(BoardInFront(board, program));
    Notify(window, WM_LBUTTONDBLCLK);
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
    Program program(Settings(false));
    ASSERT_NE(program.window(), nullptr);
    HWND window = program.window();
    const int unfolded = OuterHeight(window);

    // Each press is handled whole before the next: what it changes is in place once it returns.
    ASSERT_TRUE(program.Press(IDC_COLLAPSE));
    EXPECT_EQ(OuterHeight(window), unfolded - kFoldDistance);
    EXPECT_FALSE(::IsWindowVisible(program.control(IDC_BOARD_DISPLAY)));
    EXPECT_FALSE(::IsWindowEnabled(program.control(IDC_SHOW_HINT)));
    ASSERT_TRUE(program.Press(IDC_COLLAPSE));
    EXPECT_EQ(OuterHeight(window), unfolded);
    EXPECT_TRUE(::IsWindowVisible(program.control(IDC_BOARD_DISPLAY)));
    EXPECT_TRUE(::IsWindowEnabled(program.control(IDC_SHOW_HINT)));

    // Folded while autoplay runs, then unfolded: Show Hint stays off until autoplay stops.
    ASSERT_TRUE(program.WaitForStatus(0, "Monitoring game...", 20000));
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    ASSERT_TRUE(WaitFor([&] { return program.Playing(); }));
    ASSERT_TRUE(program.Press(IDC_COLLAPSE));
    ASSERT_TRUE(program.Press(IDC_COLLAPSE));
    EXPECT_EQ(OuterHeight(window), unfolded);
    EXPECT_TRUE(::IsWindowVisible(program.control(IDC_BOARD_DISPLAY)));
    EXPECT_FALSE(::IsWindowEnabled(program.control(IDC_SHOW_HINT)));
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(program.control(IDC_SHOW_HINT)) != FALSE; }, 3000));
}

}  // namespace
