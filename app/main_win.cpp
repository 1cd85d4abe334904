// RavokTarvo.exe: the application object runs the main dialog modally and the program ends when
// the dialog closes.
#include <windows.h>

#include "app/main_dialog_win.h"
#include "framework/app_win.h"
#include "game/engine_thread_win.h"

class CBaseTemplateApp : public CWinApp {
public:
    BOOL InitInstance() override;
    // The application's command table: the framework's help command (F1) opens the help file, the
    // instructions beside the program.
    bool OnCommand(UINT id) override;
};

namespace {
CBaseTemplateApp TheApplication;
}  // namespace

BOOL CBaseTemplateApp::InitInstance() {
    // The engine's searches run on threads started by the C runtime.
    UseWindowsThreadStart();
    {
        CBaseTemplateDlg dialog;
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
    }
    // No message loop follows: the program ends.
    return FALSE;
}

bool CBaseTemplateApp::OnCommand(UINT id) {
    switch (id) {
        case kHelpCommand:
            OnHelp();
            return true;
    }
    return CWinApp::OnCommand(id);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    return AfxWinMain(instance, commandLine, show);
}
