/*
 * Runs the main window. Three small adapters (Clock, Game, Window) give the play controller its
 * view of the dialog's timers, the game reader and engine, and the window, and the dialog hands
 * the controller every timer tick and play button. OnInitDialog sets the icons, subclasses the
 * miniature board, loads the options buttons' icons, prepares settings, controller flags and the
 * tray record, lays out the buttons, and only then starts the monitor and clock-enable timers.
 * Window messages and clicks go through OnMessage and OnCommand, and anything not matched falls to
 * CSkinDialog. The tray record TrayIconData is shared by the hide, restore, close and notify
 * paths.
 */
#include "app/main_dialog_win.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/about_dialog_win.h"
#include "app/companion_win.h"
#include "app/config_win.h"
#include "app/options_dialog_win.h"
#include "app/play_flags.h"
#include "app/settings.h"
#include "app/skin_layout.h"
#include "app/web_addresses.h"
#include "game/game_screen_win.h"
#include "res/resource.h"
#include "screen/capture_win.h"
#include "screen/mouse_win.h"

// Process-wide because the controller's Window view adds the icon with it, while the dialog's
// restore, double-click and close handlers delete it. Its uID must equal the wParam of
// WM_TRAY_NOTIFY for OnTrayNotify to act.
NOTIFYICONDATAA TrayIconData;

#ifndef _WIN64
// The record the shell expects from a program built for Vista and later.
static_assert(sizeof(NOTIFYICONDATAA) == 508, "the tray icon record of the 32-bit program");
#endif

namespace {

// The fixed pixel places of the picture buttons, whatever the screen's resolution.
struct Place {
    int id;
    // Client coordinates in pixels, passed to MoveWindow as left, top, width and height.
    int x, y, width, height;
};
// LayOutControls moves each of these buttons in turn, and an id whose control is not in the dialog
// is skipped.
constexpr Place kButtonPlaces[] = {
    {IDC_SHOW_HINT, 12, 236, 100, 30},
    {IDC_PLAY_HINT, 12, 267, 100, 30},
    {IDC_AUTOPLAY, 117, 236, 100, 30},
    {IDC_COLLAPSE, 116, 267, 100, 30},
};
// The system command that opens the About box. No menu item carries it: only a WM_SYSCOMMAND sent
// with it arrives. The system keeps the command's low four bits for itself.
constexpr UINT kAboutSysCommand = 0x0010;
// OnSysCommand masks wParam with this before comparing. For example, 0x0013 & 0xFFF0 gives 0x0010,
// which still opens the About box.
constexpr UINT kSysCommandMask = 0xFFF0;
// The miniature board's place on a window enlarged for a high-resolution screen.
constexpr Place kEnlargedDisplay{IDC_BOARD_DISPLAY, 8, 11, 220, 180};

Point ToPoint(POINT p) {
    return {p.x, p.y};
}

struct ScreenDpi {
    int x, y;
};
// The screen's dots per inch, across and down.
ScreenDpi ReadScreenDpi() {
    // Both readings come from one device context of the whole screen.
    const WindowDC screen = WindowDC::Screen();
    return {::GetDeviceCaps(screen.Get(), LOGPIXELSX), ::GetDeviceCaps(screen.Get(), LOGPIXELSY)};
}

}  // namespace

// ---- The controller's view of the dialog ----

class CBaseTemplateDlg::Clock : public PlayClock {
public:
    // Timers set through this view belong to the dialog's window with no callback, so their
    // WM_TIMER messages come back through OnTimer to the controller.
    explicit Clock(CBaseTemplateDlg& dialog) : dialog_(dialog) {}
    void SetTimer(uint32_t id, uint32_t ms) override { ::SetTimer(dialog_.m_hWnd, id, ms, nullptr); }
    void KillTimer(uint32_t id) override { ::KillTimer(dialog_.m_hWnd, id); }
    uint32_t TickCount() override { return ::GetTickCount(); }
    COleDateTime Now() override { return COleDateTime::GetCurrentTime(); }

private:
    CBaseTemplateDlg& dialog_;
};

// Forwards the controller's game questions to the dialog's GameScreen and Engine. It also reads
// the engine worker's results from process-wide variables.
class CBaseTemplateDlg::Game : public PlayGame {
public:
    explicit Game(CBaseTemplateDlg& dialog) : dialog_(dialog) {}
    bool IsReady() override { return dialog_.m_game.IsReady(); }
    bool HasWindow() override { return dialog_.m_game.HasWindow(); }
    bool FindGame() override { return dialog_.m_game.FindGame(); }
    bool IsGameForeground() override { return dialog_.m_game.IsGameForeground(); }
    void BringToFront() override { dialog_.m_game.BringToFront(); }
    StateString ReadScreen() override { return dialog_.m_game.ReadScreen(); }
    bool ExecuteActions(const ActionList& actions, const ActionRules& rules) override {
        return dialog_.m_game.ExecuteActions(actions, rules);
    }
    int32_t ReadScore() override { return dialog_.m_game.ReadScore(); }
    int32_t ReadTokens() override { return dialog_.m_game.ReadTokens(); }
    ActionList GetActions(const StateString& state) override {
        // The engine fills an out-parameter, and this returns it by value to fit the controller's
        // interface.
        ActionList actions;
        dialog_.m_engine.GetActions(actions, state);
        return actions;
    }
    // The worker clears EngineBusy (release) after it has stored TargetPoint.
    bool IsEngineBusy() override { return EngineBusy.load(std::memory_order_acquire) != 0; }
    Point Target() override { return TargetPoint.Load(); }
    Point GemTarget() override { return GemTargetPoint; }
    bool IsNewWindowPending() override { return NewWindowPending != 0; }
    bool IsGameAreaInLeftThird() override { return GameAreaInLeftThird != 0; }

private:
    CBaseTemplateDlg& dialog_;
};

// Carries out the controller's window requests on the dialog, the miniature board, the tray icon
// and the mouse cursor.
class CBaseTemplateDlg::Window : public PlayWindow {
public:
    explicit Window(CBaseTemplateDlg& dialog) : dialog_(dialog) {}
    void SetStatusText(int slot, const std::string& text) override { dialog_.SetStatusText(slot, text.c_str(), TRUE); }
    void SetPlaying(bool playing) override { dialog_.SetPlaying(playing ? TRUE : FALSE); }
    void SetBoardState(const StateString& state) override { dialog_.m_display.SetBoardState(state); }
    void SetHint(const ActionList& actions) override { dialog_.m_display.SetHint(actions); }
    // Hides the window before adding the tray icon. The icon is removed again by the icon's
    // double-click, the tray menu's restore command and OnClose.
    void HideToTray() override {
        dialog_.ShowWindow(SW_HIDE);
        ::Shell_NotifyIconA(NIM_ADD, &TrayIconData);
    }
    // True while any top-level window with the bug report's class and title exists.
    bool IsBugReportOpen() override { return ::FindWindowA(kBugReportClass, kBugReportTitle) != nullptr; }
    bool IsPrimaryButtonDown() override { return IsMouseButtonDown(0); }
    Point CursorPos() override {
        POINT p{};
        ::GetCursorPos(&p);
        return ToPoint(p);
    }
    void SetCursorPos(Point p) override { ::SetCursorPos(p.x, p.y); }
    // True only when the window directly under the cursor is the Autoplay button's own window, so
    // any window lying over the button makes it false.
    bool IsCursorOnAutoPlayButton() override {
        POINT p{};
        ::GetCursorPos(&p);
        return ::WindowFromPoint(p) == dialog_.GetDlgItem(IDC_AUTOPLAY);
    }

private:
    CBaseTemplateDlg& dialog_;
};

// ---- Construction ----

CBaseTemplateDlg::CBaseTemplateDlg(CWnd* parent)
    : CSkinDialog(IDD_MAIN_DIALOG, IDB_SKIN, parent),
      m_clock(std::make_unique<Clock>(*this)),
      m_gameView(std::make_unique<Game>(*this)),
      m_windowView(std::make_unique<Window>(*this)),
      Controller(std::make_unique<PlayController>(*m_clock, *m_gameView, *m_windowView)) {
    // The initializer list relies on the header's member order. The three views are declared
    // before Controller, so they exist when it takes references to them, and they are destroyed
    // after it.
    m_hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN));
}

// Defaulted here, where Clock, Game and Window are complete types, because unique_ptr needs the
// full types to delete them.
CBaseTemplateDlg::~CBaseTemplateDlg() = default;

void CBaseTemplateDlg::DoDataExchange(CDataExchange* dx) {
    CSkinDialog::DoDataExchange(dx);
}

// The board is subclassed after the base initialisation, when its control exists. PrepareWindow
// runs before the timers start, so settings, controller flags and the tray record are in place
// before the first WM_TIMER reaches the controller. Returning TRUE lets the platform set the
// default focus.
BOOL CBaseTemplateDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    m_display.SubclassDlgItem(IDC_BOARD_DISPLAY, this);
    LoadOptionsButtonIcons();
    PrepareWindow();
    LayOutControls();
    ::SetTimer(m_hWnd, IDT_MONITOR, kMonitorPeriodMs, nullptr);
    ::SetTimer(m_hWnd, IDT_CLOCK_ENABLE, kClockEnableMs, nullptr);
    return TRUE;
}

void CBaseTemplateDlg::PrepareWindow() {
    InitBlankState();
    // The clicks' random points.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    LoadSettings();
    // Both branches set the z-order explicitly, so an unticked setting also clears a topmost
    // state.
    if (AlwaysOnTop) {
        ::SetForegroundWindow(m_hWnd);
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    } else {
        ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    }
    if (PlaySoundOnStart && !SoundFile.empty()) PlaySoundFile(SoundFile);
    Controller->ClockEnabled = 0;
    Controller->DecisionReady = 1;
    SetStatusText(kStatusGames, "Games: 0", TRUE);
    SetStatusText(kStatusHiScore, "HiScore: 0", TRUE);
    MainWindow = m_hWnd;

    // Zeroes every field first, so those not set below stay empty. cbSize is the whole record's
    // size, which the static_assert above pins for the 32-bit program.
    std::memset(&TrayIconData, 0, sizeof TrayIconData);
    TrayIconData.cbSize = sizeof TrayIconData;
    TrayIconData.hWnd = m_hWnd;
    // Must match the check in OnTrayNotify, which ignores notifications carrying any other id.
    TrayIconData.uID = 1;
    // NIF_MESSAGE makes the shell send WM_TRAY_NOTIFY with uID as wParam and the mouse message as
    // lParam.
    TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIconData.uCallbackMessage = WM_TRAY_NOTIFY;
    TrayIconData.hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN));
    std::strcpy(TrayIconData.szTip, "Ravok Tarvo");
}

void CBaseTemplateDlg::LayOutControls() {
    RECT client{};
    GetClientRect(&client);
    if (HWND placeholder = GetDlgItem(IDC_PLACEHOLDER))
        ::MoveWindow(placeholder, client.right - 75, client.bottom - 17, 71, 14, FALSE);
    for (const Place& p : kButtonPlaces)
        if (HWND button = GetDlgItem(p.id)) ::MoveWindow(button, p.x, p.y, p.width, p.height, TRUE);

    const ScreenDpi dpi = ReadScreenDpi();
    SIZE skin{};
    {
        CBitmap bitmap;
        // A skin bitmap that fails to load leaves the size at 0 by 0 for EnlargedWindowSize.
        if (bitmap.LoadBitmap(IDB_SKIN)) skin = GetBitmapSize(bitmap);
    }
    SkinSize size;
    // When EnlargedWindowSize returns false, the board and the window keep the sizes the dialog
    // template gave them.
    if (!EnlargedWindowSize(dpi.x, dpi.y, skin.cx, skin.cy, &size)) return;
    if (HWND display = GetDlgItem(kEnlargedDisplay.id))
        ::MoveWindow(display, kEnlargedDisplay.x, kEnlargedDisplay.y, kEnlargedDisplay.width, kEnlargedDisplay.height, TRUE);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE);
}

// Reads through a temporary CConfig into the process-wide settings. The leading :: calls the free
// function, not this member.
void CBaseTemplateDlg::LoadSettings() {
    ::LoadSettings(CConfig());
}

// ---- The message table ----

bool CBaseTemplateDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    // Returning true ends the message here, with *result as its value. Returning false lets the
    // platform's default handling run after the handler.
    switch (msg) {
        case WM_SYSCOMMAND:
            return OnSysCommand(static_cast<UINT>(wp), lp);
        case WM_PAINT:
            OnPaint();
            return true;
        case WM_QUERYDRAGICON:
            *result = reinterpret_cast<LRESULT>(OnQueryDragIcon());
            return true;
        case WM_TRAY_NOTIFY:
            *result = OnTrayNotify(wp, lp);
            return true;
        case WM_CLOSE:
            OnClose();
            return false;  // the platform's handling ends the dialog as a cancel does
        // Like WM_CLOSE, this returns false, so the platform also sees WM_TIMER after the
        // controller has.
        case WM_TIMER:
            OnTimer(static_cast<UINT_PTR>(wp));
            return false;
    }
    return CSkinDialog::OnMessage(msg, wp, lp, result);
}

bool CBaseTemplateDlg::OnCommand(UINT id, UINT code, HWND control) {
    // Menu commands arrive with notification code 0, the same value as BN_CLICKED, so menu and
    // tray ids are matched here along with the buttons. Every other notification goes to the base.
    if (code != BN_CLICKED) return CSkinDialog::OnCommand(id, code, control);
    switch (id) {
        case ID_REQUEST_FEATURE:
            RequestAFeature();
            return true;
        case ID_PROGRAM_OPTIONS:
        case ID_TRAY_OPTIONS:
            OnProgramOptions();
            return true;
        case ID_INSTRUCTIONS:
            HelpFile();
            return true;
        case ID_WEBSITE:
            Forum();
            return true;
        case ID_TEST_1:
        case ID_TEST_2:
        case IDC_TEST:
            OnTest();
            return true;
        case ID_BUG_REPORT:
            OnBugReport();
            return true;
        case ID_ROOMS_GAME:
            OnOpenGamePage();
            return true;
        case ID_ABOUT:
            OnAbout();
            return true;
        case ID_TRAY_RESTORE:
            OnTrayRestore();
            return true;
        case IDC_SHOW_HINT:
            OnShowHint();
            return true;
        case IDC_COLLAPSE:
            OnCollapse();
            return true;
        case IDC_PLAY_HINT:
            OnPlayHint();
            return true;
        case IDC_AUTOPLAY:
            OnAutoPlay();
            return true;
    }
    return CSkinDialog::OnCommand(id, code, control);
}

// ---- Window messages ----

void CBaseTemplateDlg::OnPaint() {
    // Only when minimised does the dialog draw its own icon, centred in the client area. Otherwise
    // the skin painting runs.
    if (!::IsIconic(m_hWnd)) {
        CSkinDialog::OnPaint();
        return;
    }
    CPaintDC dc(m_hWnd);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    RECT client{};
    GetClientRect(&client);
    // For example, a 36 by 36 client with a 32 by 32 icon gives x = (36 - 32 + 1) / 2 = 2.
    const int x = (client.right - client.left - cx + 1) / 2, y = (client.bottom - client.top - cy + 1) / 2;
    ::DrawIcon(dc, x, y, m_hIcon);
}

bool CBaseTemplateDlg::OnSysCommand(UINT id, LPARAM) {
    // The window minimises as usual first; the tray timer hides it a moment later.
    if (id == SC_MINIMIZE && MinimizeToTray) ::SetTimer(m_hWnd, IDT_TRAY_HIDE, kTrayHideMs, nullptr);
    if ((id & kSysCommandMask) == kAboutSysCommand) {
        OnAbout();
        return true;
    }
    // False for SC_MINIMIZE too, so the platform still carries out the minimise.
    return false;
}

// Removes the tray icon so that none is left behind after the dialog ends.
void CBaseTemplateDlg::OnClose() {
    ::Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
}

void CBaseTemplateDlg::OnTimer(UINT_PTR id) {
    // Every dialog timer reaches the controller, whether started in OnInitDialog, in OnSysCommand
    // or by the controller itself through Clock.
    Controller->OnTimer(static_cast<uint32_t>(id));
}

// ---- The play controller's commands ----

void CBaseTemplateDlg::OnAutoPlay() {
    Controller->OnAutoPlay();
}
void CBaseTemplateDlg::OnPlayHint() {
    Controller->OnPlayHint();
}
void CBaseTemplateDlg::OnShowHint() {
    Controller->OnShowHint();
}
void CBaseTemplateDlg::InitBlankState() {
    // Calls the controller class's static InitBlankState, not a member of the Controller instance.
    PlayController::InitBlankState();
}

// ---- Menus, tray and the secondary buttons ----

void CBaseTemplateDlg::OnProgramOptions() {
    // After OK, RunProgramOptions reloads the settings and reapplies the topmost state.
    RunProgramOptions(this);
}

LRESULT CBaseTemplateDlg::OnTrayNotify(WPARAM iconId, LPARAM mouseMessage) {
    // Notifications for any icon other than the one in TrayIconData are ignored.
    if (iconId != TrayIconData.uID) return 0;
    switch (static_cast<UINT>(mouseMessage)) {
        case WM_LBUTTONDBLCLK:
            // A double-click restores the window, removes the icon and brings the window to the
            // front. A right click or a context-menu notification shows the menu instead.
            ShowWindow(SW_RESTORE);
            ::Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
            ::SetForegroundWindow(m_hWnd);
            break;
        case WM_RBUTTONDOWN:
        case WM_CONTEXTMENU:
            ShowTrayMenu();
            break;
    }
    return 0;
}

void CBaseTemplateDlg::ShowTrayMenu() {
    POINT at{};
    ::GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only while the window owning it is in front.
    ::SetForegroundWindow(m_hWnd);
    // The menu is loaded from the program's resources for each showing and destroyed after it
    // closes. Its first submenu is the popup.
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    if (!menu) return;
    // Without TPM_RETURNCMD, the chosen item arrives at this window as WM_COMMAND, where OnCommand
    // matches the tray ids.
    if (HMENU popup = ::GetSubMenu(menu, 0))
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, at.x, at.y, 0, m_hWnd, nullptr);
    // A message after the menu, so that a second click on the icon opens it again at once.
    ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    ::DestroyMenu(menu);
}

void CBaseTemplateDlg::OnTrayRestore() {
    // Unlike the icon's double-click, this does not call SetForegroundWindow, because ShowTrayMenu
    // already did so before the menu opened.
    ShowWindow(SW_RESTORE);
    ::Shell_NotifyIconA(NIM_DELETE, &TrayIconData);
}

void CBaseTemplateDlg::OnAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void CBaseTemplateDlg::OnOpenGamePage() {
    OpenWebPage(kGamePageUrl);
}

void CBaseTemplateDlg::OnBugReport() {
    // Passes the game window that GameScreen currently holds.
    BugReport("hlpmenu", m_game.GameWindow);
}
void CBaseTemplateDlg::OnCollapse() {
    ToggleFold(AutoPlaying ? TRUE : FALSE);
}
