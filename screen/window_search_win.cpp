#include "screen/window_search_win.h"

#include <shlwapi.h>

#include <cstring>

const char* const IgnoredWindowClasses[40] = {
    "ThumbnailClass",
    "Button",
    "Shell_TrayWnd",
    "Progman",
    "SysListView32",
    "SHELLDLL_DefView",
    "SysHeader",
    "CabinetWClass",
    "Desktop User Picture",
    "DV2ControlHost",
    "SideBar",
    "tooltips_class",
    "WorkerW",
    "Internet Explorer_Hidden",
    "ComboLBox",
    "ThumbnailStackClass",
    "#32770",
    "libKVDlg",
    "TCallMonitorForm",
    "HwndWrapper",
    "WindowsForms",
    "ACMON",
    "YahooTarvoMain",
    "ROCKETDOCK",
    "wndclass NumLock OSD",
    "BasicWindow",
    "TStarForm",
    "RfFloatingBar",
    "TForm1",
    "Afx:0000000000400000:0",
    "CompatWindowDesktop",
    "StartMenuSearchPane",
    "MagnifierWindow",
    "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow",
    "PokkiSimpleAppClass",
    "OSKMainClass",
    "CisMainWizard",
    "OtakuSoftware",
    "Qt5QWindow",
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
