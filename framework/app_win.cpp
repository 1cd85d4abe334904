#include "framework/app_win.h"

#include <commctrl.h>

namespace {
CWinApp* TheApp = nullptr;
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

CWinApp* AfxGetApp() {
    return TheApp;
}

int AfxWinMain(HINSTANCE instance, LPSTR, int) {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    app->m_hInstance = instance;
    // Version 6 of the common controls (the manifest asks for it) registers its classes here: the
    // trackbar of the options dialog among them.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
