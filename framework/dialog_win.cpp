#include "framework/dialog_win.h"

#include <utility>

#include "framework/app_win.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (!dx || !dx->m_pDlgWnd || control.m_hWnd) return;
    control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_Check(CDataExchange* dx, int id, BOOL& value) {
    if (!dx || !dx->m_pDlgWnd) return;
    HWND box = dx->m_pDlgWnd->GetDlgItem(id);
    if (!box) return;
    if (dx->m_bSaveAndValidate)
        value = ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? TRUE : FALSE;
    else
        ::SendMessageA(box, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
    if (!dx || !dx->m_pDlgWnd) return;
    HWND edit = dx->m_pDlgWnd->GetDlgItem(id);
    if (!edit) return;
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextA(edit, value.c_str());
        return;
    }
    const int length = ::GetWindowTextLengthA(edit);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    const int copied = ::GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    value = std::move(text);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nTemplateId(templateId), m_pParentWnd(parent) {
    s_pfnIsDialogOfOurs = &CDialog::IsDialogOfOurs;
}

CDialog::~CDialog() {
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // The derived parts are gone: the procedure must not reach them while the window goes.
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
        ::DestroyWindow(m_hWnd);
    }
    m_hWnd = nullptr;
}

bool CDialog::Create() {
    if (m_hWnd) return false;
    HWND created =
        ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId),
                             m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    return created != nullptr && m_hWnd == created;
}

INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    m_modalResult = -1;
    m_modalRunning = true;
    if (!Create()) {
        m_modalRunning = false;
        return -1;
    }
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) ::EnableWindow(owner, FALSE);
    // Like the platform's modal dialogs: shown even when the template is not visible.
    if (m_modalRunning && m_hWnd && !::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    MSG msg;
    while (m_modalRunning && m_hWnd) {
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT belongs to the loop outside: leave and put it back.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1) break;
        if (PreTranslateInDialog(&msg)) continue;
        if (m_hWnd && ::IsDialogMessageA(m_hWnd, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    m_modalRunning = false;
    // The owner comes back before the dialog goes, so that it is activated again.
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    return m_modalResult;
}

void CDialog::EndDialog(int result) {
    m_modalResult = result;
    if (m_modalRunning) {
        m_modalRunning = false;
        // Wakes the loop, which may be waiting for a message.
        if (m_hWnd) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    } else if (m_hWnd) {
        ::DestroyWindow(m_hWnd);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

bool CDialog::PreTranslateInDialog(MSG* msg) {
    if (!m_hWnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))) return false;
    for (HWND window = msg->hwnd; window; window = ::GetParent(window)) {
        CWnd* object = FromHandlePermanent(window);
        if (object && object->PreTranslateMessage(msg)) return true;
        if (window == m_hWnd) break;
    }
    return false;
}

bool CDialog::IsDialogOfOurs(HWND window) {
    // 32770 is the platform's dialog class; only its windows have a dialog procedure slot.
    if (!window || ::GetClassLongPtrA(window, GCW_ATOM) != 32770) return false;
    return ::GetWindowLongPtrA(window, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(&CDialog::DialogProc);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
        case WM_COMMAND:
            return OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        case WM_DRAWITEM: {
            // Reflected to the control's own object, which draws itself.
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            CWnd* control = item ? FromHandlePermanent(item->hwndItem) : nullptr;
            return control && control->OnChildNotify(msg, wp, lp, result);
        }
        case WM_HELP:
            if (!OnHelpKey()) return false;
            *result = TRUE;
            return true;
    }
    return false;
}

bool CDialog::OnHelpKey() {
    // A control's F1 reaches its dialog; a top-level dialog asks the application for its help through
    // the main window.
    if (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) return false;
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    if (!main || !main->m_hWnd) return false;
    main->SendMessage(WM_COMMAND, kHelpCommand);
    return true;
}

bool CDialog::OnCommand(UINT id, UINT code, HWND) {
    if (code != BN_CLICKED) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    // Commands that no dialog handles go to the application object (the exit and help commands).
    CWinApp* app = AfxGetApp();
    return app && app->OnCommand(id);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CDialog*>(lp);
        if (!self) return FALSE;
        ::SetWindowLongPtrA(window, GWLP_USERDATA, lp);
        self->m_hWnd = window;
        // The window was sized while it was created, before the object was known: its first
        // WM_SIZE is handed to the object now, ahead of the initialisation as it came.
        RECT client{};
        ::GetClientRect(window, &client);
        LRESULT ignored = 0;
        self->OnMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top), &ignored);
        return self->OnInitDialog();
    }
    auto* self = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self || self->m_hWnd != window) return FALSE;
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->m_modalRunning = false;
        return FALSE;
    }
    LRESULT result = 0;
    if (!self->OnMessage(msg, wp, lp, &result)) return FALSE;
    switch (msg) {
        // These answer through the procedure's own result.
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
            return static_cast<INT_PTR>(result);
    }
    ::SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
}
