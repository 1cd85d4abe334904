/*
 * Runs the options dialog. Its controls mirror the process-wide settings through SettingValues:
 * they are filled when the dialog opens or on Default, and read back on OK, when they are written
 * through CConfig to the settings file. RunProgramOptions then reloads the settings into the
 * globals and reapplies the main window's topmost state. The Browse and Test Sound icons are
 * loaded into process-wide handles by LoadOptionsButtonIcons, which must run before the dialog
 * opens. Ticking boxes enables the controls that depend on them, and choosing a play time ticks
 * Always play again.
 */
#include "app/options_dialog_win.h"

#include <commctrl.h>

#include "app/config_win.h"
#include "app/options_model.h"
#include "app/settings.h"
#include "framework/file_dialog_win.h"
#include "game/game_state.h"
#include "res/resource.h"

// Shared by every opening of the options dialog. LoadOptionsButtonIcons loads each icon once.
HICON BrowseButtonIcon = nullptr;
HICON TestSoundButtonIcon = nullptr;

namespace {

// Loaded at 16 by 16 pixels from the program's own module. LoadImage gives null when the resource
// does not load.
HICON LoadSmallIcon(WORD id) {
    return static_cast<HICON>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

}  // namespace

// Loads each icon only while its handle is still null, so repeated calls keep the first handles.
void LoadOptionsButtonIcons() {
    if (!BrowseButtonIcon) BrowseButtonIcon = LoadSmallIcon(IDI_BROWSE);
    if (!TestSoundButtonIcon) TestSoundButtonIcon = LoadSmallIcon(IDI_TEST_SOUND);
}

CProgramOptions::CProgramOptions(CWnd* parent) : CDialog(IDD_PROGRAM_OPTIONS, parent) {
    // The trackbar's window class.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&classes);
}

void CProgramOptions::DoDataExchange(CDataExchange* dx) {
    // The DDX_Control lines bind the control wrappers, while the check boxes and the sound file's
    // text move with every UpdateData call.
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BROWSE_SOUND, m_btnBrowse);
    DDX_Control(dx, IDC_TEST_SOUND, m_btnTestSound);
    DDX_Control(dx, IDC_PLAY_SPEED, m_sliderSpeed);
    DDX_Control(dx, IDC_PLAY_TIME, m_comboPlayTime);
    DDX_Check(dx, IDC_ALWAYS_ON_TOP, m_bAlwaysOnTop);
    DDX_Check(dx, IDC_ALWAYS_HINT, m_bAlwaysHint);
    DDX_Check(dx, IDC_MINIMIZE_TO_TRAY, m_bMinimizeToTray);
    DDX_Check(dx, IDC_ALWAYS_PLAY_AGAIN, m_bAlwaysPlayAgain);
    DDX_Check(dx, IDC_PLAY_SOUND_ON_START, m_bPlaySoundOnStart);
    DDX_Text(dx, IDC_SOUND_FILE, m_strSoundFile);
    DDX_Check(dx, IDC_PLAY_FOR_FRUITS, m_bPlayForFruits);
    DDX_Check(dx, IDC_PLAY_FOR_GAP_SHOTS, m_bPlayForGapShots);
}

BOOL CProgramOptions::OnInitDialog() {
    // The play-time items, so that an item's index is its PlayTime.
    for (const char* item : PlayTimeItems)
        ::SendDlgItemMessageA(m_hWnd, IDC_PLAY_TIME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CDialog::OnInitDialog();
    m_sliderSpeed.SetRange(kSpeedTrackMin, kSpeedTrackMax, FALSE);
    m_sliderSpeed.SetTicFreq(kSpeedTickFrequency);
    m_btnBrowse.SetIcon(BrowseButtonIcon);
    m_btnTestSound.SetIcon(TestSoundButtonIcon);
    // Comes after the trackbar has its range, so the position it sets falls within that range.
    LoadFromGlobals();
    return TRUE;
}

bool CProgramOptions::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
        case WM_HSCROLL:
            // Every horizontal scroll in the dialog refreshes the speed caption from the
            // trackbar's current position.
            OnHScroll(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
            // The platform's own handling follows.
            return false;
    }
    return CDialog::OnMessage(msg, wp, lp, result);
}

bool CProgramOptions::OnCommand(UINT id, UINT code, HWND control) {
    // Matched before the click test, because a selection change arrives with a code other than
    // BN_CLICKED.
    if (id == IDC_PLAY_TIME && code == CBN_SELCHANGE) {
        OnPlayTimeSelChange();
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
            case IDC_DEFAULT:
                OnDefault();
                return true;
            case IDC_PLAY_SOUND_ON_START:
                OnPlaySoundOnStartClicked();
                return true;
            case IDC_TEST_SOUND:
                OnPlaySoundTest();
                return true;
            case IDC_BROWSE_SOUND:
                OnBrowseSoundFile();
                return true;
            case IDC_ALWAYS_PLAY_AGAIN:
                OnAlwaysPlayAgainClicked();
                return true;
        }
    }
    return CDialog::OnCommand(id, code, control);
}

void CProgramOptions::ShowSpeedCaption() {
    SetDlgItemText(IDC_PLAY_SPEED_GROUP, SpeedCaption(m_sliderSpeed.GetPos()).c_str());
}

void CProgramOptions::FillControls(const SettingValues& values) {
    // OptionsShownFor adjusts the values for display first.
    const SettingValues shown = OptionsShownFor(values);
    m_sliderSpeed.SetPos(shown.playSpeed);
    m_bAlwaysHint = shown.alwaysHint;
    m_bMinimizeToTray = shown.minimizeToTray;
    m_bAlwaysOnTop = shown.alwaysOnTop;
    m_bAlwaysPlayAgain = shown.alwaysPlayAgain;
    m_comboPlayTime.SetCurSel(shown.playTime);
    m_bPlaySoundOnStart = shown.playSoundOnStart;
    m_strSoundFile = shown.soundFile;
    m_bPlayForFruits = shown.playForFruits;
    m_bPlayForGapShots = shown.playForGapShots;
    ShowSpeedCaption();
    // Pushes the members into the controls. The two click handlers then set which controls are
    // enabled. Since members and controls now agree, wasTicked equals the new tick in
    // OnAlwaysPlayAgainClicked.
    UpdateData(FALSE);
    OnPlaySoundOnStartClicked();
    OnAlwaysPlayAgainClicked();
}

SettingValues CProgramOptions::ReadControls() {
    // Reads the controls into the members first. The trackbar and combo box are read directly, and
    // GetCurSel gives -1 when no item is selected.
    UpdateData(TRUE);
    SettingValues values;
    values.playSpeed = m_sliderSpeed.GetPos();
    values.alwaysHint = m_bAlwaysHint;
    values.minimizeToTray = m_bMinimizeToTray;
    values.alwaysOnTop = m_bAlwaysOnTop;
    values.alwaysPlayAgain = m_bAlwaysPlayAgain;
    values.playTime = m_comboPlayTime.GetCurSel();
    values.playSoundOnStart = m_bPlaySoundOnStart;
    values.soundFile = m_strSoundFile;
    values.playForFruits = m_bPlayForFruits;
    values.playForGapShots = m_bPlayForGapShots;
    return values;
}

void CProgramOptions::LoadFromGlobals() {
    // A speed the trackbar cannot show is put right in the setting itself, not only in the control.
    PlaySpeed = SpeedPosition(PlaySpeed);
    FillControls(CurrentSettingValues());
}

// Enables or disables the sound file box, Test and Browse together, following the start-sound
// tick.
void CProgramOptions::OnPlaySoundOnStartClicked() {
    UpdateData(TRUE);
    ::EnableWindow(GetDlgItem(IDC_SOUND_FILE), m_bPlaySoundOnStart);
    m_btnTestSound.EnableWindow(m_bPlaySoundOnStart);
    m_btnBrowse.EnableWindow(m_bPlaySoundOnStart);
}

void CProgramOptions::OnAlwaysPlayAgainClicked() {
    // Taken from the member before UpdateData(TRUE) overwrites it, so wasTicked is the state
    // before this click.
    const bool wasTicked = m_bAlwaysPlayAgain != FALSE;
    UpdateData(TRUE);
    m_comboPlayTime.EnableWindow(m_bAlwaysPlayAgain);
    const int selection = m_comboPlayTime.GetCurSel();
    const int after = PlayTimeAfterPlayAgainClick(wasTicked, m_bAlwaysPlayAgain != FALSE, selection);
    // The selection changes only when the rule gives a different index.
    if (after != selection) m_comboPlayTime.SetCurSel(after);
}

void CProgramOptions::OnPlayTimeSelChange() {
    // Reads first, so the user's other unsaved changes survive the UpdateData(FALSE) below.
    UpdateData(TRUE);
    m_bAlwaysPlayAgain = TRUE;
    UpdateData(FALSE);
}

void CProgramOptions::OnHScroll(UINT, UINT, HWND) {
    ShowSpeedCaption();
}

void CProgramOptions::OnDefault() {
    FillControls(DefaultSettingValues());
}

void CProgramOptions::OnBrowseSoundFile() {
    CFileDialog dialog("wav", "*.wav", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    // Cancelling leaves the sound file unchanged. The box is then set directly, so other controls
    // keep their edits.
    if (dialog.DoModal() != IDOK) return;
    m_strSoundFile = dialog.GetPathName();
    SetDlgItemText(IDC_SOUND_FILE, m_strSoundFile.c_str());
}

void CProgramOptions::OnPlaySoundTest() {
    // Reads the box first, so a typed path plays without pressing OK. An empty box plays nothing.
    UpdateData(TRUE);
    if (m_strSoundFile.empty()) return;
    PlaySoundFile(m_strSoundFile);
}

void CProgramOptions::SaveSettings() {
    CConfig config;
    // ReadControls runs UpdateData(TRUE) itself, and the writes go through a CConfig that lives
    // only for this call.
    WriteSettingValues(config, ReadControls());
}

void CProgramOptions::OnOK() {
    // Only OK saves and sets OptionsChanged. Cancel leaves the settings file as it was.
    SaveSettings();
    OptionsChanged = 1;
    CDialog::OnOK();
}

INT_PTR RunProgramOptions(CWnd* mainDialog) {
    CProgramOptions dialog(mainDialog);
    const INT_PTR result = dialog.DoModal();
    // Any result other than IDOK returns without reloading.
    if (result != IDOK) return result;
    // Reloads the file just written, so the process-wide settings match what the dialog saved.
    LoadSettings(CConfig());
    // A null parent, or one without a window, skips the z-order change.
    HWND window = mainDialog ? mainDialog->GetSafeHwnd() : nullptr;
    if (window) ::SetWindowPos(window, AlwaysOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    return result;
}
