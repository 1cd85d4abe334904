// The main window: the skinned dialog that owns the game reader, the shot engine and the miniature
// board, starts the program's timers and hands every timer and play button to the play controller.
// Its message table binds every control, menu command and window message of the window.
// User-interface thread only.
#pragma once

#include <windows.h>
// (after windows.h, whose types it uses)
#include <shellapi.h>

#include <memory>

#include "app/play_controller.h"
#include "app/skin_dialog_win.h"
#include "app/tarvo_display_win.h"
#include "game/engine.h"
#include "game/game_screen.h"

// The tray icon's record (icon id 1, callback message WM_USER+25, icon 128, tip "Ravok Tarvo"),
// filled once when the main dialog initialises.
extern NOTIFYICONDATAA TrayIconData;
// The tray icon's callback message.
inline constexpr UINT WM_TRAY_NOTIFY = WM_USER + 25;

class CBaseTemplateDlg : public CSkinDialog {
public:
    explicit CBaseTemplateDlg(CWnd* parent = nullptr);
    ~CBaseTemplateDlg() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

    // Window messages.
    void OnPaint();
    HCURSOR OnQueryDragIcon() const { return m_hIcon; }
    // True when the command was handled here; false lets the platform carry it out.
    bool OnSysCommand(UINT id, LPARAM lp);
    void OnClose();
    void OnTimer(UINT_PTR id);

    // The play controller's commands.
    void OnAutoPlay();
    void OnPlayHint();
    void OnShowHint();
    void InitBlankState();
    // Loads the settings file into the process-wide settings.
    void LoadSettings();

    // Menus, tray and the secondary buttons.
    void OnProgramOptions();
    LRESULT OnTrayNotify(WPARAM iconId, LPARAM mouseMessage);
    void OnTrayRestore();
    void OnAbout();
    void OnOpenGamePage();
    void OnBugReport();
    // Folds or unfolds the window (CSkinDialog::ToggleFold); unfolding enables Show Hint only while
    // autoplay is off.
    void OnCollapse();
    // Bound to the hidden "TEST" button and two commands in no menu; does nothing.
    void OnTest() {}

private:
    // The controller's view of the dialog's timers, the game and the window.
    class Clock;
    class Game;
    class Window;

    // Icons, blank state, random seed, settings, topmost, sound, first lines, tray record.
    void PrepareWindow();
    // The tray icon's menu at the cursor.
    void ShowTrayMenu();
    // The buttons' pixel places and the enlargement on screens above 96 dots per inch.
    void LayOutControls();

    Engine m_engine;
    GameScreen m_game;
    TarvoDisplay m_display;
    HICON m_hIcon = nullptr;

    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Game> m_gameView;
    std::unique_ptr<Window> m_windowView;
    std::unique_ptr<PlayController> Controller;
};
