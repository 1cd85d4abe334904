// The "Program options" dialog: shows the ten settings, lets the user change them and on OK
// writes every one of them to the settings file. The settings in memory change only through the
// reload that RunProgramOptions does after OK.
#pragma once

#include <windows.h>

#include <string>

#include "app/settings.h"
#include "framework/dialog_win.h"
#include "framework/window_win.h"

// The icons of the sound buttons (browse: an open folder, resource 134; test: a play symbol,
// resource 133), 16 x 16. Null until LoadOptionsButtonIcons; they live until the process ends.
extern HICON BrowseButtonIcon;
extern HICON TestSoundButtonIcon;
// Loads both from the program's icon resources. The main dialog calls it once as it initialises.
void LoadOptionsButtonIcons();

class CProgramOptions : public CDialog {
public:
    // The dialog on template 130 owned by `parent` (the main dialog).
    explicit CProgramOptions(CWnd* parent = nullptr);
    ~CProgramOptions() override = default;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Writes every setting to the file, marks OptionsChanged and ends the dialog with IDOK.
    void OnOK() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

    // Fills the controls from the process-wide settings; the settings stay as they are.
    void LoadFromGlobals();
    // Writes what the controls hold, every key in the file's order, changed or not.
    void SaveSettings();
    // Fills the controls with what they show for the values (OptionsShownFor), then applies the two
    // enable rules.
    void FillControls(const SettingValues& values);
    // What the controls hold: flags as 0 or 1, the trackbar's position, the list's selection
    // (kNoPlayTimeSelection for none).
    SettingValues ReadControls();
    // The enable rules: the sound file's edit and buttons follow "Play sound on startup"; the
    // play-time list follows "Always play again", and unticking that box selects "Never Stop".
    void OnPlaySoundOnStartClicked();
    void OnAlwaysPlayAgainClicked();
    // Picking a play time ticks "Always play again".
    void OnPlayTimeSelChange();
    // The speed caption follows the trackbar, its thumb too while it is dragged.
    void OnHScroll(UINT code, UINT position, HWND scrollBar);
    // Puts the defaults into the dialog only.
    void OnDefault();
    void OnBrowseSoundFile();
    // Plays the edit box's file now (nothing for an empty name); the dialog stays open.
    void OnPlaySoundTest();
    // The group box above the trackbar shows its position.
    void ShowSpeedCaption();

    CButton m_btnBrowse;
    CButton m_btnTestSound;
    CSliderCtrl m_sliderSpeed;
    CComboBox m_comboPlayTime;
    BOOL m_bAlwaysOnTop = FALSE;
    BOOL m_bAlwaysHint = FALSE;
    BOOL m_bMinimizeToTray = FALSE;
    BOOL m_bAlwaysPlayAgain = FALSE;
    BOOL m_bPlaySoundOnStart = FALSE;
    std::string m_strSoundFile;
    BOOL m_bPlayForFruits = FALSE;
    BOOL m_bPlayForGapShots = FALSE;
};

// The main dialog's "Program options" command (menu and tray menu): runs the options dialog
// modally, owned by `mainDialog`. After OK the settings are reloaded from the file it wrote and
// the main dialog is made topmost or not as AlwaysOnTop now says, without being activated or
// shown; any other end changes nothing. Returns the dialog's result.
INT_PTR RunProgramOptions(CWnd* mainDialog);
