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
#define IDC_WEBSITE_LINK 1062  // hidden; the box draws the web address in its rectangle
#define IDC_CONTACT_LINK 1063  // hidden; the box draws the support e-mail address in it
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

// Reference pictures of the game the reader searches for (res/ref/*.bmp, listed in res/reference.rc
// by number). Anchors: one per screen; the layout of the screen's elements starts at its match.
#define IDB_REF_PLAY_ANCHOR 157         // play screen: the emblem in the top bar
#define IDB_REF_TITLE_ANCHOR 166        // title screen: the gem emblem
#define IDB_REF_READY_ANCHOR 169        // ready screen: the star badge
#define IDB_REF_HELP_ANCHOR 172         // help page 1: the info pill
#define IDB_REF_HELP2_ANCHOR 175        // help page 2: the exclamation pill
#define IDB_REF_SPONSOR_TAG 176         // sponsor screen: the AD tag, 193 right of and 7 above the anchor
#define IDB_REF_LEVEL_CLEAR_ANCHOR 185  // level and round clear: the trophy
// The game-over screens' play-again button, its left end: blue, red and green rim by level kind
#define IDB_REF_PLAY_AGAIN_CAP_1 998
#define IDB_REF_PLAY_AGAIN_CAP_2 997
#define IDB_REF_PLAY_AGAIN_CAP_3 996

// Reference pictures of the game's buttons, each as drawn and with the mouse over it
#define IDB_REF_START 186
#define IDB_REF_START_HOVER 187
#define IDB_REF_NEXT 173
#define IDB_REF_NEXT_HOVER 174
#define IDB_REF_SKIP 170
#define IDB_REF_SKIP_HOVER 171
#define IDB_REF_PLAY 167
#define IDB_REF_PLAY_HOVER 168
#define IDB_REF_NEXT_LEVEL 177
#define IDB_REF_NEXT_LEVEL_HOVER 178
#define IDB_REF_AGAIN 203  // the round-clear screen's button: one look

// Reference pictures of the play screen: the fruit and gem level markers, the gem spots' usual
// patches (a missing patch is a gem to shoot at) and the hourglass of a gem on its way
#define IDB_REF_FRUIT_MARKER 206
#define IDB_REF_GEM_MARKER 209
#define IDB_REF_GEM_SPOT_21 207
#define IDB_REF_GEM_SPOT_22 208
#define IDB_REF_GEM_SPOT_23 210
#define IDB_REF_GEM_SPOT_24 211
#define IDB_REF_GEM_SPOT_25 212
#define IDB_REF_GEM_WAIT 213

// The browser's scroll-bar arrow at the window's right edge: the page does not fit the window
#define IDB_REF_RESIZE_MARKER 988

// Ball templates, named by the colour they decide (1 yellow, 2 red, 3 blue, 4 green, 5 purple)
#define IDB_REF_BALL_BLUE_1 179
#define IDB_REF_BALL_BLUE_2 188
#define IDB_REF_BALL_BLUE_3 191
#define IDB_REF_BALL_RED_1 180
#define IDB_REF_BALL_RED_2 184
#define IDB_REF_BALL_RED_3 195
#define IDB_REF_BALL_RED_4 200
#define IDB_REF_BALL_YELLOW_1 181
#define IDB_REF_BALL_YELLOW_2 183
#define IDB_REF_BALL_YELLOW_3 189
#define IDB_REF_BALL_YELLOW_4 192
#define IDB_REF_BALL_YELLOW_5 194
#define IDB_REF_BALL_YELLOW_6 198
#define IDB_REF_BALL_GREEN_1 182
#define IDB_REF_BALL_GREEN_2 190
#define IDB_REF_BALL_GREEN_3 193
#define IDB_REF_BALL_GREEN_4 199
#define IDB_REF_BALL_PURPLE_1 196
#define IDB_REF_BALL_PURPLE_2 197
