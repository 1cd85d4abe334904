// The About box: the product line, the maker's notices and two links that the box draws and
// follows itself (the maker's web address and its support e-mail address, which opens the
// contact-support page). Run modally by the main window's "About Ravok Tarvo" command; each open
// builds a new box.
#pragma once

#include <windows.h>

#include "framework/dialog_win.h"
#include "framework/gdi_win.h"

class CAboutDlg : public CDialog {
public:
    // The box on template 100, owned by `parent` (the main dialog).
    explicit CAboutDlg(CWnd* parent = nullptr);
    // The window goes before the notices' font, which its statics use until then.
    ~CAboutDlg() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Gives the two notices their small font and their texts as the box opens.
    BOOL OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

    // Draws the two link texts into the hidden link areas.
    void OnPaint();
    // The hand cursor while the cursor lies over a link area (the point argument is not used: the
    // cursor position is read anew).
    void OnMouseMove(UINT flags, POINT point);
    // A click on a link area opens its page.
    void OnLButtonDown(UINT flags, POINT point);
    // Keeps the hand over the links: without this the class cursor (the arrow) would be set before
    // every move and the pointer would flicker. True when it set the cursor.
    bool OnSetCursor(HWND window, UINT hitTest, UINT message);

private:
    // True when the cursor lies in the window rectangle of the control.
    bool CursorInControl(int id) const;

    // The notices' font (height 11, width 5, weight 200): made as the box opens, freed with the box.
    CFont m_noticeFont;
};
