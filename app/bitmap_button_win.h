// The picture push button of the skinned main window: drawn entirely from four pictures (normal,
// hover, pressed, disabled) that carry the caption, lit while the pointer is over it (tracked with
// the mouse capture), a hand pointer, no tab stop. Clicks reach the dialog as BN_CLICKED.
#pragma once

#include <windows.h>

#include "framework/gdi_win.h"
#include "framework/window_win.h"

class CBitmapBtn : public CButton {
public:
    CBitmapBtn() = default;
    ~CBitmapBtn() override;

    // Replaces the four pictures with bitmap resources of the program, in the order normal, hover,
    // pressed, disabled; clears Hover and releases the capture. Does not repaint.
    void LoadBitmaps(WORD normal, WORD hover, WORD pressed, WORD disabled);

    void DrawItem(DRAWITEMSTRUCT* item) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Makes the bound control owner-drawn (a default push button starts hovering), takes its tab
    // stop away and loads the hand pointer.
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    void OnMouseMove(UINT flags, POINT point);
    void OnKillFocus();
    void OnCaptureChanged();
    BOOL OnSetCursor();

    // The tooltip is made on first use and switched off at once: no tool is added, no tip shows.
    void InitToolTip();
    // The hand pointer: cursor 106 of the Windows help program where it has one, else the
    // platform's hand (the help program is missing or lacks the cursor on newer systems and Wine).
    void SetHandCursor();

    CToolTipCtrl ToolTip;
    BOOL Hover = FALSE;
    CBitmap NormalBitmap;
    CBitmap HoverBitmap;
    CBitmap PressedBitmap;
    CBitmap DisabledBitmap;
    // Our own copy, destroyed with the button.
    HCURSOR HandCursor = nullptr;
};
