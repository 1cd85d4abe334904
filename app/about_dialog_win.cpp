/*
 * Runs the About box: as it opens it gives the two notice statics a small font and their texts,
 * and it paints the two link texts itself, in blue, over their controls' areas. OnMessage routes
 * mouse and cursor messages to the handlers. Moves and WM_SETCURSOR show the hand over a link
 * area, and a left click opens the page of the area under the cursor through OpenWebPage. Every
 * hit test reads the cursor position anew through CursorInControl instead of using the message's
 * point.
 */
#include "app/about_dialog_win.h"

#include <string>

#include "app/companion_win.h"
#include "app/web_addresses.h"
#include "res/resource.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}

CAboutDlg::~CAboutDlg() {
    // While this object is whole, so its statics let go of m_noticeFont before the font goes.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
}

// Handles four messages itself and hands the rest to CDialog. A true return means *result holds
// the answer and the default processing is skipped.
bool CAboutDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
        case WM_PAINT:
            OnPaint();
            *result = 0;
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(static_cast<UINT>(wp), POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
            // The default processing follows.
            return false;
        case WM_LBUTTONDOWN:
            OnLButtonDown(static_cast<UINT>(wp), POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
            return false;
        case WM_SETCURSOR:
            // False lets the default processing set the class cursor, either when the hit is
            // outside the client area or when the cursor is off both link areas; TRUE in *result
            // tells the system the cursor is already set.
            if (!OnSetCursor(reinterpret_cast<HWND>(wp), LOWORD(lp), HIWORD(lp))) return false;
            *result = TRUE;
            return true;
    }
    return CDialog::OnMessage(msg, wp, lp, result);
}

// Both GetCursorPos and GetWindowRect give screen coordinates, so no mapping is needed. False when
// the control does not exist or either call fails.
bool CAboutDlg::CursorInControl(int id) const {
    POINT cursor{};
    RECT area{};
    HWND control = GetDlgItem(id);
    if (!control || !::GetCursorPos(&cursor) || !::GetWindowRect(control, &area)) return false;
    return ::PtInRect(&area, cursor) != FALSE;
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Function statics: built on the first open and reused by every later box.
    static const std::string legalNotice =
        "Warning: this program is protected by copyright law. Reproducing or distributing it, or any part of it, "
        "without the written permission of its makers is not allowed and may be prosecuted.";
    static const std::string trademarkNotice =
        "Pogo and Glimmerix are trademarks of their respective owners. The Ravok Tarvo developers are not affiliated "
        "with, sponsored or endorsed by the owners of these trademarks, and use the names only to say which game this "
        "program works with.";
    // The font is the box's and goes with it; the texts are the program's.
    if (m_noticeFont.CreateFont(11, 5, 0, 0, 200, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH, nullptr)) {
        // When the font cannot be made the notices keep the dialog's font, but they still get
        // their texts below.
        for (int id : {IDC_LEGAL_NOTICE, IDC_TRADEMARK_NOTICE})
            ::SendDlgItemMessageA(m_hWnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(m_noticeFont.GetSafeHandle()), TRUE);
    }
    SetDlgItemText(IDC_LEGAL_NOTICE, legalNotice.c_str());
    SetDlgItemText(IDC_TRADEMARK_NOTICE, trademarkNotice.c_str());
    return TRUE;
}

void CAboutDlg::OnPaint() {
    CPaintDC dc(m_hWnd);
    // The links in the box's own font, like the labels above them.
    SelectObjectGuard font(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0, 0, 255));
    const struct {
        int id;
        const char* text;
    } links[] = {{IDC_WEBSITE_LINK, kWebsiteLinkText}, {IDC_CONTACT_LINK, kSupportEmailText}};
    // Each link control's window rectangle is mapped from screen to client coordinates (its two
    // corner points), so DrawTextA centres the text in the area the control covers.
    for (const auto& link : links) {
        RECT area{};
        ::GetWindowRect(GetDlgItem(link.id), &area);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        ::DrawTextA(dc, link.text, -1, &area, DT_CENTER);
    }
}

// Only sets the hand: off the links the cursor stays as WM_SETCURSOR left it.
void CAboutDlg::OnMouseMove(UINT, POINT) {
    for (int id : {IDC_WEBSITE_LINK, IDC_CONTACT_LINK})
        if (CursorInControl(id)) ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
}

bool CAboutDlg::OnSetCursor(HWND, UINT hitTest, UINT) {
    if (hitTest != HTCLIENT || !(CursorInControl(IDC_WEBSITE_LINK) || CursorInControl(IDC_CONTACT_LINK))) return false;
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    return true;
}

void CAboutDlg::OnLButtonDown(UINT, POINT) {
    // Each area on its own, as the two never overlap.
    if (CursorInControl(IDC_WEBSITE_LINK)) OpenWebPage(kHomePageUrl);
    if (CursorInControl(IDC_CONTACT_LINK)) OpenWebPage(kSupportPageUrl);
}
