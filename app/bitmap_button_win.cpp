/*
 * Implements the picture button. DrawItem copies one of the four CBitmap pictures onto the button,
 * chosen by PickButtonLook from the pressed, hovering and disabled states. Hover is tracked by
 * taking the mouse capture on the first move over the button and giving it up once a move finds
 * another window under the pointer; each change invalidates the button so it repaints. WindowProc
 * routes mouse, focus, capture and cursor messages to the handlers. PreSubclassWindow runs as the
 * control is bound, turning on owner-draw and loading the hand cursor.
 */
#include "app/bitmap_button_win.h"

#include <cstring>

#include "app/skin_layout.h"

CBitmapBtn::~CBitmapBtn() {
    NormalBitmap.DeleteObject();
    HoverBitmap.DeleteObject();
    PressedBitmap.DeleteObject();
    DisabledBitmap.DeleteObject();
    Hover = FALSE;
    if (HandCursor) ::DestroyCursor(HandCursor);
}

// The old pictures are deleted first, so each LoadBitmap gets an empty CBitmap; a resource that
// fails to load leaves its slot empty.
void CBitmapBtn::LoadBitmaps(WORD normal, WORD hover, WORD pressed, WORD disabled) {
    NormalBitmap.DeleteObject();
    HoverBitmap.DeleteObject();
    PressedBitmap.DeleteObject();
    DisabledBitmap.DeleteObject();
    NormalBitmap.LoadBitmap(normal);
    HoverBitmap.LoadBitmap(hover);
    PressedBitmap.LoadBitmap(pressed);
    DisabledBitmap.LoadBitmap(disabled);
    Hover = FALSE;
    ::ReleaseCapture();
}

void CBitmapBtn::DrawItem(DRAWITEMSTRUCT* item) {
    if (!item) return;
    const CBitmap* pictures[] = {&NormalBitmap, &HoverBitmap, &PressedBitmap, &DisabledBitmap};
    const ButtonLook look =
        PickButtonLook((item->itemState & ODS_SELECTED) != 0, Hover != FALSE, (item->itemState & ODS_DISABLED) != 0);
    // The look's value indexes pictures, so ButtonLook's order must match normal, hover, pressed,
    // disabled.
    const CBitmap& picture = *pictures[static_cast<int>(look)];
    MemoryDC memory(item->hDC);
    // A picture that did not load leaves the context with its own empty bitmap.
    memory.SelectBitmap(picture.GetSafeHandle());
    RECT client{};
    GetClientRect(&client);
    ::BitBlt(item->hDC, 0, 0, client.right - client.left, client.bottom - client.top, memory.Get(), 0, 0, SRCCOPY);
}

BOOL CBitmapBtn::PreTranslateMessage(MSG* msg) {
    InitToolTip();
    ToolTip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

void CBitmapBtn::PreSubclassWindow() {
    const UINT style = LOWORD(::GetWindowLongA(m_hWnd, GWL_STYLE));
    // A default push button starts lit and is drawn with its hover picture until a move away or a
    // lost focus clears Hover.
    if (style & BS_DEFPUSHBUTTON) Hover = TRUE;
    // A push button's type bits (0, or 1 for the default one) OR owner-draw are owner-draw.
    SendMessage(BM_SETSTYLE, style | BS_OWNERDRAW, TRUE);
    CButton::PreSubclassWindow();
    ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) & ~WS_TABSTOP);
    SetHandCursor();
}

LRESULT CBitmapBtn::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEMOVE:
            OnMouseMove(static_cast<UINT>(wp), POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus();
            return 0;
        case WM_CAPTURECHANGED:
            OnCaptureChanged();
            return 0;
        case WM_SETCURSOR:
            return OnSetCursor();
        case WM_ERASEBKGND:
            return FALSE;
    }
    return CButton::WindowProc(msg, wp, lp);
}

void CBitmapBtn::OnMouseMove(UINT flags, POINT point) {
    // Default runs first so the button's own press-and-release handling still happens.
    Default();
    const bool leftDown = (flags & MK_LBUTTON) != 0;
    // While the left button is held over a button that is not lit (a press that started
    // elsewhere), nothing changes.
    if (leftDown && !Hover) return;
    // The first move over the button lights it and takes the capture, so moves outside the button
    // still arrive here; this needs an active window and an owner.
    if (::GetCapture() != m_hWnd && ::GetActiveWindow() && GetOwner()) {
        Hover = TRUE;
        SetCapture();
        Invalidate(TRUE);
        return;
    }
    ::ClientToScreen(m_hWnd, &point);
    HWND under = ::WindowFromPoint(point);
    if (!under || under == m_hWnd) return;
    if (Hover) {
        Hover = FALSE;
        Invalidate(TRUE);
    }
    // The capture is kept while the left button is held, so the release still reaches the button.
    if (!leftDown) ::ReleaseCapture();
}

void CBitmapBtn::OnKillFocus() {
    Default();
    Hover = FALSE;
    Invalidate(TRUE);
}

void CBitmapBtn::OnCaptureChanged() {
    // The capture went elsewhere; when the button is lit it repaints.
    if (Hover) {
        ::ReleaseCapture();
        Invalidate(TRUE);
    }
    Default();
}

BOOL CBitmapBtn::OnSetCursor() {
    if (!HandCursor) return FALSE;
    ::SetCursor(HandCursor);
    return TRUE;
}

void CBitmapBtn::InitToolTip() {
    if (ToolTip.m_hWnd) return;
    ToolTip.Create(this, 0);
    ToolTip.Activate(FALSE);
}

void CBitmapBtn::SetHandCursor() {
    if (HandCursor) return;
    char path[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryA(path, MAX_PATH);
    static const char kHelpProgram[] = "\\winhlp32.exe";
    // The name is appended only when it fits with its terminator, which sizeof counts.
    if (length > 0 && length + sizeof(kHelpProgram) <= MAX_PATH) {
        std::memcpy(path + length, kHelpProgram, sizeof(kHelpProgram));
        if (HMODULE help = ::LoadLibraryA(path)) {
            // CopyIcon gives the button a cursor of its own, which outlives FreeLibrary of the
            // module it came from and is destroyed in the destructor.
            if (HCURSOR cursor = ::LoadCursorA(help, MAKEINTRESOURCEA(106))) HandCursor = ::CopyIcon(cursor);
            ::FreeLibrary(help);
        }
    }
    if (!HandCursor) {
        if (HCURSOR hand = ::LoadCursorA(nullptr, IDC_HAND)) HandCursor = ::CopyIcon(hand);
    }
}
