// Our framework layer's application object: one per program, built as a static object; the
// program's WinMain hands over to AfxWinMain, which prepares the common controls and runs the
// object's InitInstance. A dialog program runs its main dialog modally inside InitInstance and
// returns FALSE, so no message loop follows and the program ends.
#pragma once

#include <windows.h>

#include <string>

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
    // command closes the main window; an application binds the help command to OnHelp in its own
    // table.
    virtual bool OnCommand(UINT id);

    // The framework's help handler: opens the application's help file in the program the shell opens
    // it with. When the file is missing, or nothing opens it, a message box says where it was looked
    // for.
    void OnHelp();

    HINSTANCE m_hInstance = nullptr;
    // The main window, while it exists.
    CWnd* m_pMainWnd = nullptr;
    // The application's help file: the program's own path with the extension .html (RavokTarvo.exe
    // has RavokTarvo.html beside it). Set by AfxWinMain.
    std::string m_helpFilePath;
};

// The framework's application-exit command.
inline constexpr UINT kAppExitCommand = 57665;
// The framework's help command. F1 in a top-level window of the program sends it to the main
// window, which hands it on to the application, as every command that no window handles.
inline constexpr UINT kHelpCommand = 57670;

// The one application object; null before it is built and after it is gone.
CWinApp* AfxGetApp();

// The body of the program's WinMain.
int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int show);
