// Our thin framework layer over Win32 dialogs: a dialog object over a dialog template, run modally
// by our own loop (so that window objects see messages first, PreTranslateMessage) or opened
// modeless, and the dialog data exchange that binds controls to window objects.
#pragma once

#include <windows.h>

#include <string>

#include "framework/window_win.h"

// One data exchange between a dialog and its members.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Binds the dialog's control `id` to a window object: the first exchange subclasses the control
// (which runs the object's PreSubclassWindow); later exchanges leave it bound.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// A check box and a BOOL: a ticked box is 1, any other state 0; a non-zero value ticks the box.
void DDX_Check(CDataExchange* dx, int id, BOOL& value);
// An edit box's whole text and a string, unchanged and without a length limit.
void DDX_Text(CDataExchange* dx, int id, std::string& value);

// A dialog from a dialog template of the program's module. One static dialog procedure stores the
// object in GWLP_USERDATA on WM_INITDIALOG and forwards every message to OnMessage, the dialog's
// message table. Owner-drawn controls bound to objects get their WM_DRAWITEM back (reflection).
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    // A window still open is destroyed (without calling back into the derived object).
    ~CDialog() override;

    // Creates the dialog, disables the parent, runs the loop until EndDialog and destroys the
    // window; returns EndDialog's result, or -1 when the window cannot be created.
    INT_PTR DoModal();
    // Creates the dialog modeless; its template decides whether it is shown.
    bool Create();
    // Ends a modal run with the result (a modeless dialog is destroyed).
    void EndDialog(int result);
    // Runs DoDataExchange: save TRUE moves values from the controls to the members.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // True when the window is a dialog run by CDialog's procedure.
    static bool IsDialogOfOurs(HWND window);

protected:
    // The framework dialog's initialisation: the data exchange that binds controls. TRUE puts the
    // focus on the first tab-stop control.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* dx);
    virtual void OnOK();
    virtual void OnCancel();

    // The dialog's message table: derived dialogs switch over the messages they handle, each
    // calling a named handler, and hand every other message to their base. Returns true when
    // handled, with *result the message's answer; false leaves it to the platform's dialog
    // procedure.
    virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
    // WM_COMMAND: the base ends the dialog on IDOK and IDCANCEL; true when handled.
    virtual bool OnCommand(UINT id, UINT code, HWND control);
    // WM_HELP (F1): sends the help command to the application's main window; true when sent.
    bool OnHelpKey();

    UINT m_nTemplateId;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
    // Offers a message to our window objects from its window up to the dialog.
    bool PreTranslateInDialog(MSG* msg);

    bool m_modalRunning = false;
    INT_PTR m_modalResult = -1;
};
