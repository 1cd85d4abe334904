// Resource ids of the program, grouped by the window that uses them. Included by the resource
// scripts and by the code.
#pragma once

// Main dialog (the skinned window)
#define IDD_MAIN_DIALOG 102
#define IDC_AUTOPLAY 1003
#define IDC_SHOW_HINT 1004
#define IDC_PLAY_HINT 1005
#define IDC_COLLAPSE 1006
#define IDC_BOARD_DISPLAY 1009
#define IDC_PLACEHOLDER 1010  // hidden; only moved at start-up
#define IDC_TEST 1011         // hidden "TEST" button; its handler does nothing

// Application icon: window, taskbar, tray and About box (16, 32 and 48 pixels)
#define IDI_MAIN 128

// About box
#define IDD_ABOUTBOX 100
#define IDC_WEBSITE_LINK 1062      // hidden; the box draws the web address in its rectangle
#define IDC_CONTACT_LINK 1063      // hidden; the box draws the support e-mail address in it
#define IDC_LEGAL_NOTICE 1000
#define IDC_TRADEMARK_NOTICE 999

// Bug-report window of the companion layer (window class "libKVDlg")
#define IDD_BUG_REPORT 300
#define IDC_REPORT_TEXT 1301
#define IDC_REPORT_VERSION 1302
#define IDC_REPORT_GAME_WINDOW 1303
#define IDC_REPORT_SOURCE 1304
#define IDC_REPORT_NOTE 1305
#define IDC_SAVE_REPORT 1306

// Main dialog's menu bar
#define IDR_MAIN_MENU 129
#define ID_PROGRAM_OPTIONS 32771
#define ID_REQUEST_FEATURE 32772
#define ID_ABOUT 32774
#define ID_WEBSITE 32775
#define ID_BUG_REPORT 32777
#define ID_ROOMS_GAME 32778
#define ID_INSTRUCTIONS 32781

// Main dialog's commands in no menu (bound to the same do-nothing handler as IDC_TEST)
#define ID_TEST_1 32786
#define ID_TEST_2 32787

// Tray menu (only its first popup is shown)
#define IDR_TRAY_MENU 137
#define ID_TRAY_RESTORE 32789
#define ID_TRAY_OPTIONS 32791
#define ID_APP_EXIT 57665  // the framework's application-exit command

// Skin of the main dialog
#define IDB_SKIN 156

// Hint pictures of the miniature board: the arrow and the frame (white = transparent)
#define IDB_HINT_ARROW 158
#define IDB_HINT_FRAME 165

// Picture buttons of the main dialog, each set normal, hover, pressed, disabled
#define IDB_COLLAPSE_NORMAL 138
#define IDB_COLLAPSE_HOVER 139
#define IDB_COLLAPSE_PRESSED 140
#define IDB_COLLAPSE_DISABLED 160
#define IDB_EXPAND_NORMAL 141
#define IDB_EXPAND_HOVER 142
#define IDB_EXPAND_PRESSED 143
#define IDB_EXPAND_DISABLED 161
#define IDB_PLAYHINT_NORMAL 144
#define IDB_PLAYHINT_HOVER 145
#define IDB_PLAYHINT_PRESSED 146
#define IDB_PLAYHINT_DISABLED 162
#define IDB_SHOWHINT_NORMAL 147
#define IDB_SHOWHINT_HOVER 148
#define IDB_SHOWHINT_PRESSED 149
#define IDB_SHOWHINT_DISABLED 163
#define IDB_AUTOPLAY_NORMAL 150
#define IDB_AUTOPLAY_HOVER 151
#define IDB_AUTOPLAY_PRESSED 152
#define IDB_AUTOPLAY_DISABLED 164
#define IDB_STOP_NORMAL 153
#define IDB_STOP_HOVER 154
#define IDB_STOP_PRESSED 155
#define IDB_STOP_DISABLED 159

// Options dialog ("Program options")
#define IDD_PROGRAM_OPTIONS 130
#define IDC_SOUND_FILE 1040
#define IDC_PLAY_TIME 1041
#define IDC_ALWAYS_PLAY_AGAIN 1042
#define IDC_ALWAYS_ON_TOP 1043
#define IDC_ALWAYS_HINT 1044
#define IDC_PLAY_SPEED 1045
#define IDC_PLAY_SOUND_ON_START 1047
#define IDC_MINIMIZE_TO_TRAY 1263
#define IDC_PLAY_FOR_FRUITS 1012
#define IDC_PLAY_FOR_GAP_SHOTS 1013
#define IDC_TEST_SOUND 1036
#define IDC_BROWSE_SOUND 1037
#define IDC_PLAY_SPEED_GROUP 1001
#define IDC_DEFAULT 1161

// Icons of the options dialog's sound buttons (16 x 16, 16 colours)
#define IDI_TEST_SOUND 133
#define IDI_BROWSE 134
