#include "screen/window_search_win.h"

#include <shlwapi.h>

#include <cstring>

// The finder takes the first large, titled window front to back for the browser, so whatever can
// stand in front of the browser or cover the screen must be left out. Any one match skips a window;
// the order only follows the table's. Why each group is here:
//   shell:     the desktop, taskbar, Start menu, Explorer and accessibility tools cover the screen or stay in front
//   pop-up:    drop-down lists, tooltips, dialog boxes (this program's main window is one) and a browser's hidden
//              helper window lie over the page but are never the page
//   ours:      the companion's bug-report window, which stays open in front while the user writes
//   framework: generic classes of WPF, Windows Forms, Delphi, MFC and Qt programs, which no browser uses
//   tool:      docks, floating bars, messengers and security alerts of common programs sit on top of everything
const char* const IgnoredWindowClasses[40] = {
    "ThumbnailClass",              // shell
    "Button",                      // shell: the Start button
    "Shell_TrayWnd",               // shell
    "Progman",                     // shell
    "SysListView32",               // shell
    "SHELLDLL_DefView",            // shell
    "SysHeader",                   // shell
    "CabinetWClass",               // shell
    "Desktop User Picture",        // shell
    "DV2ControlHost",              // shell
    "SideBar",                     // shell
    "tooltips_class",              // pop-up
    "WorkerW",                     // shell
    "Internet Explorer_Hidden",    // pop-up
    "ComboLBox",                   // pop-up
    "ThumbnailStackClass",         // shell
    "#32770",                      // pop-up
    "libKVDlg",                    // ours
    "TCallMonitorForm",            // framework
    "HwndWrapper",                 // framework
    "WindowsForms",                // framework
    "ACMON",                       // tool
    "YahooTarvoMain",              // tool
    "ROCKETDOCK",                  // tool
    "wndclass NumLock OSD",        // tool
    "BasicWindow",                 // tool
    "TStarForm",                   // framework
    "RfFloatingBar",               // tool
    "TForm1",                      // framework
    "Afx:0000000000400000:0",      // framework
    "CompatWindowDesktop",         // tool
    "StartMenuSearchPane",         // shell
    "MagnifierWindow",             // shell
    "SymHTMLDialog",               // tool
    "Windows.UI.Core.CoreWindow",  // shell
    "PokkiSimpleAppClass",         // tool
    "OSKMainClass",                // shell
    "CisMainWizard",               // tool
    "OtakuSoftware",               // tool
    "Qt5QWindow",                  // framework
};

namespace {

constexpr int kTitleChars = 250;
constexpr int kClassChars = 100;
constexpr int kChildChars = 16768;

bool Contains(const char* text, const std::string& part, bool caseSensitive) {
    return caseSensitive ? std::strstr(text, part.c_str()) != nullptr : StrStrIA(text, part.c_str()) != nullptr;
}

// Steps of both child callbacks once the class name or text is in the buffer.
BOOL MatchChild(HWND window, const char* text, ChildSearchContext* context) {
    if (text[0] == '\0') return TRUE;
    for (const std::string& s : context->include)
        if (!Contains(text, s, context->caseSensitive)) {
            context->result = nullptr;
            return TRUE;
        }
    for (const std::string& s : context->exclude)
        if (Contains(text, s, context->caseSensitive)) {
            context->result = nullptr;
            return TRUE;
        }
    context->result = window;
    return FALSE;
}

HWND FindChild(HWND* parent, const std::vector<std::string>& include, const std::vector<std::string>& exclude, bool caseSensitive,
               WNDENUMPROC proc) {
    if (!parent) return nullptr;
    ChildSearchContext context{include, exclude, caseSensitive, nullptr};
    EnumChildWindows(*parent, proc, reinterpret_cast<LPARAM>(&context));
    return context.result;
}

}  // namespace

BOOL CALLBACK CollectTopWindowsProc(HWND window, LPARAM windows) {
    if (!IsWindowVisible(window)) return TRUE;
    if (GetWindowLongA(window, GWL_STYLE) & WS_MINIMIZE) return TRUE;
    char title[kTitleChars] = {};
    GetWindowTextA(window, title, kTitleChars);
    if (title[0] == '\0') return TRUE;
    char className[kClassChars] = {};
    GetClassNameA(window, className, kClassChars);
    for (const char* ignored : IgnoredWindowClasses)
        if (std::strstr(className, ignored)) return TRUE;
    if (std::strstr(title, "Microsoft Store")) return TRUE;
    RECT r;
    if (!GetWindowRect(window, &r) || r.right - r.left <= 450 || r.bottom - r.top <= 400) return TRUE;
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

int CollectTopWindows(std::vector<HWND>* windows) {
    if (!windows) return 0;
    EnumWindows(&CollectTopWindowsProc, reinterpret_cast<LPARAM>(windows));
    return static_cast<int>(windows->size());
}

BOOL CALLBACK FindChildByTextProc(HWND window, LPARAM context) {
    // The buffer is large; one per call keeps the callback reentrant without a stack this size.
    std::string text(kChildChars, '\0');
    GetWindowTextA(window, text.data(), kChildChars);
    return MatchChild(window, text.c_str(), reinterpret_cast<ChildSearchContext*>(context));
}

BOOL CALLBACK FindChildByClassProc(HWND window, LPARAM context) {
    std::string text(kChildChars, '\0');
    GetClassNameA(window, text.data(), kChildChars);
    return MatchChild(window, text.c_str(), reinterpret_cast<ChildSearchContext*>(context));
}

HWND FindChildWindowMatchingText(HWND* parent, const std::vector<std::string>& include, const std::vector<std::string>& exclude,
                                 bool caseSensitive) {
    return FindChild(parent, include, exclude, caseSensitive, &FindChildByTextProc);
}

HWND FindChildWindowMatchingClass(HWND* parent, const std::vector<std::string>& include, const std::vector<std::string>& exclude,
                                  bool caseSensitive) {
    return FindChild(parent, include, exclude, caseSensitive, &FindChildByClassProc);
}

HWND FindChildWindowByText(HWND* parent, const std::string& text, bool caseSensitive) {
    return FindChildWindowMatchingText(parent, {text}, {}, caseSensitive);
}

HWND FindChildWindowByClass(HWND* parent, const std::string& className, bool caseSensitive) {
    return FindChildWindowMatchingClass(parent, {className}, {}, caseSensitive);
}
