// The companion layer behind the main window's Help and Options menu commands: the maker's web
// pages, the instructions that ship beside the program and the bug-report window. Plain
// functions, user-interface thread only; no result is reported to the caller.
#pragma once

#include <windows.h>

// The bug-report window's class and title; the main window pauses monitoring while one exists.
inline constexpr char kBugReportClass[] = "libKVDlg";
inline constexpr char kBugReportTitle[] = "Send Bug Report";
// The instructions' file, beside the program.
inline constexpr char kHelpFileName[] = "RavokTarvo.html";

// Opens a web address in the default browser; every page of the program opens this way.
void OpenWebPage(const char* address);
// Opens the feature-request page in the default browser.
void RequestAFeature();
// Opens the program's web site (its forum) in the default browser.
void Forum();
// Opens the instructions, RavokTarvo.html beside the program, in the default browser. When the
// file is missing, or nothing opens it, a message box says where it was looked for.
void HelpFile();
// Opens the bug-report window, or brings the open one to the front. source says where the report
// was asked for ("hlpmenu": the Help menu); window is the game window, null when none was found.
// The window is a modeless dialog owned by the thread's active window (the main window), so it
// stays above it; it lives until the user closes it or its owner goes.
void BugReport(const char* source, HWND window);
