// Our framework layer's application object: one per program, built as a static object; the
// program's WinMain hands over to AfxWinMain, which prepares the common controls and runs the
// object's InitInstance. A dialog program runs its main dialog modally inside InitInstance and
// returns FALSE, so no message loop follows and the program ends.
#pragma once

#include <windows.h>

#include "framework/window_win.h"

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The program's start; FALSE ends the program, TRUE runs the message loop (Run).
    virtual BOOL InitInstance();
    // The message loop until WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    // The program's exit code.
    virtual int ExitInstance();
    // A command that no window handled (a menu item's id); true when handled. The application-exit
    // command closes the main window.
    virtual bool OnCommand(UINT id);

    HINSTANCE m_hInstance = nullptr;
    // The main window, while it exists.
    CWnd* m_pMainWnd = nullptr;
};

// The framework's application-exit command.
inline constexpr UINT kAppExitCommand = 57665;

// The one application object; null before it is built and after it is gone.
CWinApp* AfxGetApp();

// The body of the program's WinMain.
int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int show);
