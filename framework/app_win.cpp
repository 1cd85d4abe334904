#include "framework/app_win.h"

#include <commctrl.h>
#include <shellapi.h>

namespace {

CWinApp* TheApp = nullptr;

// The running program's path with its extension replaced by .html; empty when the path is unknown.
std::string HelpFilePath() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::string help(path, length);
    const size_t name = help.find_last_of("\\/") + 1;
    const size_t dot = help.rfind('.');
    if (dot != std::string::npos && dot >= name) help.erase(dot);
    return help + ".html";
}

std::string WindowTitle(HWND window) {
    char title[256] = {};
    if (window) ::GetWindowTextA(window, title, sizeof title);
    return title;
}

}  // namespace

CWinApp::CWinApp() {
    TheApp = this;
}

CWinApp::~CWinApp() {
    if (TheApp == this) TheApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    return 0;
}

bool CWinApp::OnCommand(UINT id) {
    if (id != kAppExitCommand) return false;
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
    return true;
}

void CWinApp::OnHelp() {
    HWND owner = ::GetActiveWindow();
    // Messages go out under the program's name as its main window shows it.
    std::string caption = WindowTitle(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
    if (caption.empty()) caption = "Help";
    const std::string& path = m_helpFilePath;
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::MessageBoxA(owner, ("The help file was not found. It is looked for at:\r\n" + path).c_str(), caption.c_str(),
                      MB_OK | MB_ICONWARNING);
        return;
    }
    // The shell answers above 32 when a program took the file.
    const auto opened = reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOW));
    if (opened <= 32)
        ::MessageBoxA(owner, ("No program could open the help file. It is at:\r\n" + path).c_str(), caption.c_str(),
                      MB_OK | MB_ICONWARNING);
}

CWinApp* AfxGetApp() {
    return TheApp;
}

int AfxWinMain(HINSTANCE instance, LPSTR, int) {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_hInstance = instance;
    app->m_helpFilePath = HelpFilePath();
    // Version 6 of the common controls (the manifest asks for it) registers its classes here: the
    // trackbar of the options dialog among them.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
