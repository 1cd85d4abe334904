// The options dialog on its real template: what the controls show, what the buttons and boxes do,
// and what OK and Cancel leave in the settings file beside the test program and in the settings.
#include "app/options_dialog_win.h"

#include <gtest/gtest.h>
#include <windows.h>
// (after windows.h)
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/config_win.h"
#include "app/settings.h"
#include "game/game_state.h"
#include "res/resource.h"
#include "tests/process_state.h"
#include "tests/settings_expect.h"
#include "tests/win/files.h"
#include "tests/win/test_window.h"

namespace {

// The file's lines without the empty ones.
std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string line;
    // The appended newline lets the last line be pushed even when the file does not end with one,
    // and carriage returns are dropped so CRLF and LF files give the same lines. For example,
    // "a\r\n\r\nb" yields "a" and "b".
    for (char c : ReadFileText(path) + "\n") {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        // Blank lines are never kept, so the comparison ignores whatever spacing the profile
        // functions put between sections.
        if (!line.empty()) lines.push_back(line);
        line.clear();
    }
    return lines;
}

// The lines a file written from scratch holds: each section once, where its first key comes in the
// table, with its keys in table order under it (the profile functions add a key to its section).
std::vector<std::string> ExpectedLines(const SettingValues& v) {
    // Sections are collected in the order of their first key in SettingKeys, and each is added
    // only once. For keys in sections SPEED, AUTO-PLAY, SPEED the list is SPEED, AUTO-PLAY.
    std::vector<std::string> sections;
    for (const SettingKey& k : SettingKeys)
        if (std::find(sections.begin(), sections.end(), k.section) == sections.end()) sections.push_back(k.section);
    std::vector<std::string> lines;
    for (const std::string& section : sections) {
        lines.push_back("[" + section + "]");
        // Each section makes a full pass over the table, so its keys come out in table order. A
        // key with a number member is written through that pointer-to-member as a decimal;
        // otherwise its text member is written as it stands.
        for (const SettingKey& k : SettingKeys)
            if (section == k.section)
                lines.push_back(std::string(k.key) + "=" + (k.number ? std::to_string(v.*k.number) : v.*k.text));
    }
    return lines;
}

// Settings far from the defaults.
SettingValues Custom() {
    SettingValues v;
    // Each field differs from what the default tests expect. playTime 3 is the list index the
    // dialog should select, and the sound file path holds spaces.
    v.playSpeed = 7, v.alwaysHint = 0, v.minimizeToTray = 1, v.alwaysOnTop = 0, v.alwaysPlayAgain = 1;
    v.playTime = 3, v.playSoundOnStart = 1, v.soundFile = "C:\\My Sounds\\start up.wav", v.playForFruits = 1;
    v.playForGapShots = 1;
    return v;
}

// The dialog opened modeless, its controls driven by the messages a user's clicks send.
class OptionsDialog : public CProgramOptions {
public:
    using CProgramOptions::CProgramOptions;
    // These helpers read control state straight from the window. Text truncates at 511 characters,
    // and Selection gives CB_ERR when the combo box has nothing selected.
    HWND Item(int id) const { return GetDlgItem(id); }
    bool Checked(int id) const { return ::SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
    std::string Text(int id) const {
        char text[512] = {};
        ::GetWindowTextA(Item(id), text, sizeof(text));
        return text;
    }
    int Selection() const { return static_cast<int>(::SendMessageA(Item(IDC_PLAY_TIME), CB_GETCURSEL, 0, 0)); }
    int Speed() const { return static_cast<int>(::SendMessageA(Item(IDC_PLAY_SPEED), TBM_GETPOS, 0, 0)); }
    // A click on a button or an automatic check box (which toggles itself first).
    void Click(int id) const {
        HWND control = Item(id);
        // Only an automatic check box is toggled here, as a real click would do before the parent
        // hears of it. Push buttons such as IDOK or IDCANCEL just get the BN_CLICKED command,
        // which the dialog's own handler acts on.
        const LONG_PTR type = ::GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_AUTOCHECKBOX) ::SendMessageA(control, BM_SETCHECK, Checked(id) ? BST_UNCHECKED : BST_CHECKED, 0);
        ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    }
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE command is sent by hand to
    // make the dialog react as it would to a user's pick.
    void PickPlayTime(int index) const {
        ::SendMessageA(Item(IDC_PLAY_TIME), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PLAY_TIME, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(Item(IDC_PLAY_TIME)));
    }
    // The thumb dragged to a position: the trackbar moves and tells its parent.
    void DragSpeed(int position) const {
        ::SendMessageA(Item(IDC_PLAY_SPEED), TBM_SETPOS, TRUE, position);
        ::SendMessageA(m_hWnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(Item(IDC_PLAY_SPEED)));
    }
};

// Each test starts from the given settings with no settings file beside the program, and leaves
// neither the file nor changed settings behind.
class OptionsDialogWin : public testing::Test {
protected:
    void SetUp() override {
        // The assertion stops a test from overwriting, or later deleting in TearDown, a settings
        // file it did not create.
        ASSERT_FALSE(FileExists(iniPath_)) << "a settings file is already there: " << iniPath_;
        // The icons are loaded first because the dialog puts them on the browse and test buttons,
        // and a test compares the buttons' images with these handles.
        LoadOptionsButtonIcons();
        // OptionsChanged starts at 0 so each test can tell whether OK set it.
        OptionsChanged = 0;
    }
    void TearDown() override {
        // DeleteFileA just fails when no file was written. ResetProcessState then puts the global
        // settings back for the next test.
        DeleteFileA(iniPath_.c_str());
        ResetProcessState();
    }
    // This is the path a fresh CConfig uses, the same file the dialog writes on OK.
    const std::string iniPath_ = CConfig().m_iniPath;
};

}  // namespace

TEST_F(OptionsDialogWin, OpensShowingTheSettings) {
    ApplySettingValues(Custom());
    // A non-zero flag other than 1 checks that the box shows ticked for any non-zero value, and
    // that Cancel leaves the 5 untouched.
    AlwaysHint = 5;  // a flag the file held as 5
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());

    EXPECT_EQ(dialog.Text(IDC_PLAY_SPEED_GROUP), "Play Speed        7  ");
    EXPECT_EQ(dialog.Speed(), 7);
    // The trackbar spans 1 to 10 with a tick at each of the 10 positions.
    EXPECT_EQ(SendMessageA(dialog.Item(IDC_PLAY_SPEED), TBM_GETRANGEMIN, 0, 0), 1);
    EXPECT_EQ(SendMessageA(dialog.Item(IDC_PLAY_SPEED), TBM_GETRANGEMAX, 0, 0), 10);
    EXPECT_EQ(SendMessageA(dialog.Item(IDC_PLAY_SPEED), TBM_GETNUMTICS, 0, 0), 10);
    EXPECT_TRUE(dialog.Checked(IDC_ALWAYS_HINT));
    EXPECT_TRUE(dialog.Checked(IDC_MINIMIZE_TO_TRAY));
    EXPECT_FALSE(dialog.Checked(IDC_ALWAYS_ON_TOP));
    EXPECT_TRUE(dialog.Checked(IDC_ALWAYS_PLAY_AGAIN));
    EXPECT_TRUE(dialog.Checked(IDC_PLAY_SOUND_ON_START));
    EXPECT_TRUE(dialog.Checked(IDC_PLAY_FOR_FRUITS));
    EXPECT_TRUE(dialog.Checked(IDC_PLAY_FOR_GAP_SHOTS));
    EXPECT_EQ(dialog.Text(IDC_SOUND_FILE), "C:\\My Sounds\\start up.wav");

    const char* items[] = {"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"};
    HWND list = dialog.Item(IDC_PLAY_TIME);
    ASSERT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 7);
    for (int i = 0; i < 7; ++i) {
        char text[32] = {};
        SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, items[i]);
    }
    // Index 3 comes straight from Custom's playTime of 3.
    EXPECT_EQ(dialog.Selection(), 3);

    for (int id : {IDC_PLAY_TIME, IDC_SOUND_FILE, IDC_TEST_SOUND, IDC_BROWSE_SOUND}) EXPECT_TRUE(dialog.Enabled(id)) << id;
    ASSERT_NE(BrowseButtonIcon, nullptr);
    ASSERT_NE(TestSoundButtonIcon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(dialog.Item(IDC_BROWSE_SOUND), BM_GETIMAGE, IMAGE_ICON, 0)), BrowseButtonIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(dialog.Item(IDC_TEST_SOUND), BM_GETIMAGE, IMAGE_ICON, 0)),
              TestSoundButtonIcon);
    // "Program options" has 15 characters, the same title the timer callback below searches for.
    EXPECT_EQ(GetWindowTextLengthA(dialog.m_hWnd), 15);

    // Opening neither writes nor changes anything.
    dialog.Click(IDCANCEL);
    // Cancel destroys the window, which leaves m_hWnd null.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(FileExists(iniPath_));
    EXPECT_EQ(AlwaysHint, 5);
    EXPECT_EQ(OptionsChanged, 0);
}

TEST_F(OptionsDialogWin, OkWithNothingChangedWritesEveryKeyInOrderAndFlagsAsOne) {
    ApplySettingValues(Custom());
    AlwaysHint = 5;
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.Click(IDOK);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(OptionsChanged, 1);
    SettingValues expected = Custom();
    // OK writes the check box state rather than the old value, so the AlwaysHint of 5 is saved as
    // 1.
    expected.alwaysHint = 1;
    EXPECT_EQ(FileLines(iniPath_), ExpectedLines(expected));
    // The settings change only through the reload.
    EXPECT_EQ(AlwaysHint, 5);
    // Reloading from the written file is what brings the globals in line with it.
    LoadSettings(CConfig());
    ExpectGlobalSettings(expected);
}

TEST_F(OptionsDialogWin, APlayTimeOutsideTheListOpensWithoutSelectionAndSavesMinusOne) {
    SettingValues settings = DefaultSettingValues();
    // 9 is outside the list's indexes 0 to 6, so selecting it fails and the combo box opens with
    // no selection.
    settings.playTime = 9;
    settings.alwaysPlayAgain = 0;
    ApplySettingValues(settings);
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.Selection(), CB_ERR);
    EXPECT_FALSE(dialog.Checked(IDC_ALWAYS_PLAY_AGAIN));
    EXPECT_FALSE(dialog.Enabled(IDC_PLAY_TIME));
    dialog.Click(IDOK);
    // The default of 77 shows that the key was really written. GetPrivateProfileIntA returns a
    // UINT, so the saved -1 is compared as its unsigned form.
    EXPECT_EQ(GetPrivateProfileIntA("AUTO-PLAY", "PlayTime:", 77, iniPath_.c_str()), static_cast<UINT>(-1));
    LoadSettings(CConfig());
    EXPECT_EQ(PlayTime, -1);
    EXPECT_EQ(AlwaysPlayAgain, 1);
}

TEST_F(OptionsDialogWin, APlaySpeedOutsideTheTrackbarOpensAtTwoAndOnlyOkSavesIt) {
    // Both values fall just outside the trackbar's 1 to 10 range, one below and one above.
    for (const int32_t speed : {0, 11}) {
        SCOPED_TRACE(speed);
        SettingValues settings = Custom();
        settings.playSpeed = speed;
        ApplySettingValues(settings);
        OptionsDialog dialog;
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(dialog.Speed(), 2);
        EXPECT_EQ(dialog.Text(IDC_PLAY_SPEED_GROUP), "Play Speed        2  ");
        EXPECT_EQ(PlaySpeed, 2);  // the setting itself is put right as the dialog opens
        // The 77 default shows that no file exists yet: opening corrects the global but writes
        // nothing.
        EXPECT_EQ(GetPrivateProfileIntA("SPEED", "PlaySpeed:", 77, iniPath_.c_str()), 77u);
        dialog.Click(IDOK);
        EXPECT_EQ(GetPrivateProfileIntA("SPEED", "PlaySpeed:", 77, iniPath_.c_str()), 2u);
        // The file is removed so the next pass can again see that opening alone writes nothing.
        DeleteFileA(iniPath_.c_str());
    }
}

TEST_F(OptionsDialogWin, DefaultThenCancelChangesNothingAnywhere) {
    ApplySettingValues(Custom());
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Default only sets the controls. The sound file box and its buttons come out disabled because
    // the default leaves the start-up sound box unticked.
    dialog.Click(IDC_DEFAULT);
    // The dialog shows the defaults ...
    EXPECT_EQ(dialog.Speed(), 2);
    EXPECT_EQ(dialog.Text(IDC_PLAY_SPEED_GROUP), "Play Speed        2  ");
    EXPECT_EQ(dialog.Selection(), 6);
    EXPECT_TRUE(dialog.Checked(IDC_ALWAYS_HINT));
    EXPECT_TRUE(dialog.Checked(IDC_ALWAYS_ON_TOP));
    EXPECT_FALSE(dialog.Checked(IDC_MINIMIZE_TO_TRAY));
    EXPECT_FALSE(dialog.Checked(IDC_PLAY_SOUND_ON_START));
    EXPECT_FALSE(dialog.Checked(IDC_PLAY_FOR_FRUITS));
    EXPECT_EQ(dialog.Text(IDC_SOUND_FILE), "Glimmerix.wav");
    EXPECT_TRUE(dialog.Enabled(IDC_PLAY_TIME));
    for (int id : {IDC_SOUND_FILE, IDC_TEST_SOUND, IDC_BROWSE_SOUND}) EXPECT_FALSE(dialog.Enabled(id)) << id;
    // ... and nothing else has them.
    ExpectGlobalSettings(Custom());
    dialog.Click(IDCANCEL);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(FileExists(iniPath_));
    ExpectGlobalSettings(Custom());
    EXPECT_EQ(OptionsChanged, 0);
}

TEST_F(OptionsDialogWin, DefaultThenOkWritesTheTenDefaults) {
    ApplySettingValues(Custom());
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // With Default then OK, every key in the file is the default, even though Custom had changed
    // all ten.
    dialog.Click(IDC_DEFAULT);
    dialog.Click(IDOK);
    EXPECT_EQ(FileLines(iniPath_), ExpectedLines(DefaultSettingValues()));
    LoadSettings(CConfig());
    ExpectGlobalSettings(DefaultSettingValues());
}

TEST_F(OptionsDialogWin, PlayAgainBoxAndPlayTimeListFollowEachOther) {
    ApplySettingValues(Custom());  // "2 hour"... index 3, "Always play again" ticked
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Unticking selects "Never Stop" and disables the list.
    dialog.Click(IDC_ALWAYS_PLAY_AGAIN);
    EXPECT_EQ(dialog.Selection(), 6);
    EXPECT_FALSE(dialog.Enabled(IDC_PLAY_TIME));
    // Ticking again enables it and keeps "Never Stop".
    dialog.Click(IDC_ALWAYS_PLAY_AGAIN);
    EXPECT_EQ(dialog.Selection(), 6);
    EXPECT_TRUE(dialog.Enabled(IDC_PLAY_TIME));
    // Picking an item shows the box ticked.
    SendMessageA(dialog.Item(IDC_ALWAYS_PLAY_AGAIN), BM_SETCHECK, BST_UNCHECKED, 0);
    dialog.PickPlayTime(1);
    EXPECT_TRUE(dialog.Checked(IDC_ALWAYS_PLAY_AGAIN));
    EXPECT_EQ(dialog.Selection(), 1);
    // Unticking once more after a pick.
    dialog.Click(IDC_ALWAYS_PLAY_AGAIN);
    EXPECT_EQ(dialog.Selection(), 6);
    dialog.Click(IDOK);
    // The final untick leaves AlwaysPlayAgain at 0, and the list stays at index 6, "Never Stop".
    EXPECT_EQ(GetPrivateProfileIntA("AUTO-PLAY", "AlwaysPlayAgain:", 77, iniPath_.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("AUTO-PLAY", "PlayTime:", 77, iniPath_.c_str()), 6u);
}

TEST_F(OptionsDialogWin, TrackbarCaptionFollowsTheThumbAndTheFileGetsItOnOk) {
    ApplySettingValues(Custom());
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Dragging only redraws the group caption. The PlaySpeed global and the file stay unchanged
    // until OK.
    dialog.DragSpeed(3);
    EXPECT_EQ(dialog.Text(IDC_PLAY_SPEED_GROUP), "Play Speed        3  ");
    dialog.DragSpeed(10);
    EXPECT_EQ(dialog.Text(IDC_PLAY_SPEED_GROUP), "Play Speed        10  ");
    EXPECT_FALSE(FileExists(iniPath_));
    EXPECT_EQ(PlaySpeed, 7);

    // Unticking the start-up sound disables its edit box and buttons; the name is still saved.
    dialog.Click(IDC_PLAY_SOUND_ON_START);
    for (int id : {IDC_SOUND_FILE, IDC_TEST_SOUND, IDC_BROWSE_SOUND}) EXPECT_FALSE(dialog.Enabled(id)) << id;
    dialog.Click(IDC_PLAY_FOR_FRUITS);
    dialog.Click(IDC_ALWAYS_ON_TOP);
    // SetWindowTextA still changes a disabled edit box, so the new name is what OK saves even with
    // the start-up sound off.
    SetWindowTextA(dialog.Item(IDC_SOUND_FILE), "other.wav");
    dialog.Click(IDOK);
    SettingValues expected = Custom();
    expected.playSpeed = 10, expected.playSoundOnStart = 0, expected.playForFruits = 0, expected.alwaysOnTop = 1;
    expected.soundFile = "other.wav";
    EXPECT_EQ(FileLines(iniPath_), ExpectedLines(expected));
}

TEST_F(OptionsDialogWin, TheTestButtonPlaysTheEditBoxsFileAndKeepsTheDialogOpen) {
    ApplySettingValues(Custom());
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Two presses, one of them with an empty name, must come back within five seconds. Unsigned
    // subtraction keeps the elapsed time right across a tick-count wrap.
    const DWORD start = GetTickCount();
    dialog.Click(IDC_TEST_SOUND);
    SetWindowTextA(dialog.Item(IDC_SOUND_FILE), "");
    dialog.Click(IDC_TEST_SOUND);
    EXPECT_LT(GetTickCount() - start, 5000u);
    // The window is still there after the presses, and no settings file has been written.
    EXPECT_NE(dialog.m_hWnd, nullptr);
    EXPECT_FALSE(FileExists(iniPath_));
}

namespace {

// Runs an action on the modal dialog once it is open, from a thread timer that the modal loop
// dispatches.
std::function<void(HWND)> g_onDialog;

// The callback fires every 50 ms from the thread's message loop. It does nothing until a visible
// dialog of the standard "#32770" class with this title exists, and only then kills its timer and
// runs the action once.
void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowA("#32770", "Program options");
    if (!dialog || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, timer);
    if (g_onDialog) g_onDialog(dialog);
}

void Press(HWND dialog, int id) {
    // The command is posted rather than sent, so the modal loop handles it after the timer
    // callback has returned.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool IsTopmost(HWND window) {
    return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The main dialog's options command over the test's window `owner`, with `act` run on the dialog
// once it shows.
INT_PTR RunProgramOptionsActing(HWND owner, std::function<void(HWND)> act) {
    // The CWnd only wraps the test's existing window so RunProgramOptions can take it as the
    // owner.
    CWnd ownerWnd;
    ownerWnd.m_hWnd = owner;
    g_onDialog = std::move(act);
    // The timer must be set before the call, because RunProgramOptions stays in the dialog's modal
    // loop until the dialog ends. A null window with id 0 gives a new thread timer whose id the
    // callback receives.
    SetTimer(nullptr, 0, 50, ActOnDialog);
    const INT_PTR result = RunProgramOptions(&ownerWnd);
    // Clearing the action keeps a stale lambda, which captures this test's locals, from being run
    // later.
    g_onDialog = nullptr;
    ownerWnd.m_hWnd = nullptr;  // borrowed, never subclassed: nothing for the destructor to undo
    return result;
}

}  // namespace

TEST_F(OptionsDialogWin, TheMainDialogsCommandReloadsAndAppliesTopmostAfterOk) {
    ApplySettingValues(Custom());  // AlwaysOnTop off
    TestWindow main({100, 100, 400, 400}, WS_POPUP | WS_VISIBLE);
    bool ownerDisabled = false;
    const auto topmostSpeed9Ok = [&](HWND dialog) {
        // While the modal dialog is up, its owner is disabled; the check after the call shows it
        // is enabled again once the dialog ends.
        ownerDisabled = !IsWindowEnabled(main.hwnd());
        // Neither message notifies the dialog, so OK must read the check box and the trackbar
        // directly for the expected 1 and 9 to reach the globals.
        SendMessageA(GetDlgItem(dialog, IDC_ALWAYS_ON_TOP), BM_SETCHECK, BST_CHECKED, 0);
        SendMessageA(GetDlgItem(dialog, IDC_PLAY_SPEED), TBM_SETPOS, TRUE, 9);
        Press(dialog, IDOK);
    };
    EXPECT_EQ(RunProgramOptionsActing(main.hwnd(), topmostSpeed9Ok), IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
    EXPECT_EQ(OptionsChanged, 1);
    EXPECT_EQ(AlwaysOnTop, 1);
    EXPECT_EQ(PlaySpeed, 9);
    EXPECT_TRUE(IsTopmost(main.hwnd()));
}

TEST_F(OptionsDialogWin, OkAppliesTopmostToAHiddenMainWindowWithoutShowingIt) {
    ApplySettingValues(DefaultSettingValues());  // AlwaysOnTop on
    TestWindow main({100, 100, 400, 400}, WS_POPUP);
    // The window is hidden first so the test can show that changing the topmost state on OK does
    // not make it visible.
    ShowWindow(main.hwnd(), SW_HIDE);  // hidden to the tray
    ASSERT_FALSE(IsWindowVisible(main.hwnd()));
    SetWindowPos(main.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    ASSERT_TRUE(IsTopmost(main.hwnd()));
    const auto notTopmostOk = [](HWND dialog) {
        SendMessageA(GetDlgItem(dialog, IDC_ALWAYS_ON_TOP), BM_SETCHECK, BST_UNCHECKED, 0);
        Press(dialog, IDOK);
    };
    EXPECT_EQ(RunProgramOptionsActing(main.hwnd(), notTopmostOk), IDOK);
    EXPECT_EQ(AlwaysOnTop, 0);
    EXPECT_FALSE(IsTopmost(main.hwnd()));
    EXPECT_FALSE(IsWindowVisible(main.hwnd()));
}

TEST_F(OptionsDialogWin, TheMainDialogsCommandChangesNothingOnCancelOrEscape) {
    ApplySettingValues(Custom());
    TestWindow main({100, 100, 400, 400}, WS_POPUP | WS_VISIBLE);
    // Ending 0 presses Cancel. Ending 1 sends Escape to a focused check box, and the dialog
    // manager turns that into IDCANCEL.
    const int endings[] = {0, 1};
    for (int ending : endings) {
        SCOPED_TRACE(ending ? "Escape" : "Cancel");
        const auto defaultsThenLeave = [ending](HWND dialog) {
            // Default is sent rather than posted, so the controls show the defaults before the
            // dialog is left.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_DEFAULT, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_DEFAULT)));
            if (ending == 0) {
                Press(dialog, IDCANCEL);
            } else {
                SetFocus(GetDlgItem(dialog, IDC_ALWAYS_HINT));
                PostMessageA(GetDlgItem(dialog, IDC_ALWAYS_HINT), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            }
        };
        EXPECT_EQ(RunProgramOptionsActing(main.hwnd(), defaultsThenLeave), IDCANCEL);
        EXPECT_FALSE(FileExists(iniPath_));
        ExpectGlobalSettings(Custom());
        EXPECT_EQ(OptionsChanged, 0);
        // Custom leaves AlwaysOnTop off, and nothing here saved the default, so the owner never
        // becomes topmost.
        EXPECT_FALSE(IsTopmost(main.hwnd()));
    }
}

namespace {

// The platform's file-open dialog once it shows: the name typed into its file-name box, then OK,
// or Cancel when the name is empty.
std::string g_nameToChoose;

void CALLBACK ChooseInFileDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    // The callback polls like ActOnDialog, looking for a visible file-open dialog titled "Open".
    // An empty name cancels that dialog; any other name is typed into its name box before OK is
    // posted.
    HWND open = FindWindowA("#32770", "Open");
    if (!open || !IsWindowVisible(open)) return;
    KillTimer(nullptr, timer);
    if (g_nameToChoose.empty()) {
        PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    // The explorer-style dialog's name box is combo 0x47c; older layouts have edit 0x480.
    if (!SetDlgItemTextA(open, 0x47c, g_nameToChoose.c_str())) SetDlgItemTextA(open, 0x480, g_nameToChoose.c_str());
    PostMessageA(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

TEST_F(OptionsDialogWin, BrowseSetsTheChosenFilesFullPathAndCancelKeepsTheName) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps the name apart from other runs. The empty file is made so the name
    // chosen in the open dialog names a file that exists.
    const std::string chosen = std::string(temp) + "tarvo_options_" + std::to_string(GetCurrentProcessId()) + ".wav";
    HANDLE file = CreateFileA(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    ApplySettingValues(Custom());
    OptionsDialog dialog;
    ASSERT_TRUE(dialog.Create());

    // An empty name makes the callback cancel the file dialog, and the edit box must still hold
    // the old sound file name.
    g_nameToChoose.clear();
    SetTimer(nullptr, 0, 50, ChooseInFileDialog);
    dialog.Click(IDC_BROWSE_SOUND);
    EXPECT_EQ(dialog.Text(IDC_SOUND_FILE), Custom().soundFile);

    g_nameToChoose = chosen;
    SetTimer(nullptr, 0, 50, ChooseInFileDialog);
    dialog.Click(IDC_BROWSE_SOUND);
    EXPECT_EQ(dialog.Text(IDC_SOUND_FILE), chosen);
    dialog.Click(IDOK);
    // After OK, the settings file holds the full chosen path under SOUND.
    EXPECT_EQ(CConfig().GetString("SOUND", "SoundFile:", ""), chosen);
    DeleteFileA(chosen.c_str());
}
