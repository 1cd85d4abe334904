// Window search: the top-level windows that could be a browser showing the game, front to back,
// with the desktop's furniture and well-known tool windows filtered out; and the first descendant of
// a window whose class name or text holds given strings. User-interface thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Class-name substrings (case-sensitive, in this order) of windows that are never candidates.
extern const char* const IgnoredWindowClasses[40];

// Handed to the child-window callbacks; lives on the stack of the search call.
struct ChildSearchContext {
    std::vector<std::string> include;
    std::vector<std::string> exclude;
    bool caseSensitive = false;
    HWND result = nullptr;
};

// Appends the candidates (visible, not minimised, titled, of no ignored class, not titled with
// "Microsoft Store", larger than 450 x 400) in enumeration order; returns the list's size after.
int CollectTopWindows(std::vector<HWND>* windows);
// The enumeration callback: appends the window when it passes the filter; always TRUE.
BOOL CALLBACK CollectTopWindowsProc(HWND window, LPARAM windows);

// The first descendant whose text (class name) holds every include string and no exclude string;
// 0 when none does, and for a null parent pointer.
HWND FindChildWindowMatchingText(HWND* parent, const std::vector<std::string>& include, const std::vector<std::string>& exclude,
                                 bool caseSensitive);
HWND FindChildWindowMatchingClass(HWND* parent, const std::vector<std::string>& include, const std::vector<std::string>& exclude,
                                  bool caseSensitive);
BOOL CALLBACK FindChildByTextProc(HWND window, LPARAM context);
BOOL CALLBACK FindChildByClassProc(HWND window, LPARAM context);
// One include string and no exclude string.
HWND FindChildWindowByText(HWND* parent, const std::string& text, bool caseSensitive);
HWND FindChildWindowByClass(HWND* parent, const std::string& className, bool caseSensitive);
