#include "framework/window_win.h"

#include <utility>

namespace {

// The object of a subclassed window (and of a dialog of ours) sits in GWLP_USERDATA; it is ours only
// while the window's procedure is CWnd's own (or its dialog procedure CDialog's), which
// FromHandlePermanent checks first.
CWnd* ObjectOf(HWND window) {
    return reinterpret_cast<CWnd*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

}  // namespace

bool (*CWnd::s_pfnIsDialogOfOurs)(HWND) = nullptr;

CWnd::~CWnd() {
    UnsubclassWindow();
}

bool CWnd::SubclassWindow(HWND window) {
    if (m_hWnd || !window || !::IsWindow(window) || FromHandlePermanent(window)) return false;
    m_hWnd = window;
    PreSubclassWindow();
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pfnSuper =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)));
    if (!m_pfnSuper) {
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        m_hWnd = nullptr;
        return false;
    }
    return true;
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent || !parent->m_hWnd) return false;
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
    HWND window = std::exchange(m_hWnd, nullptr);
    if (!window || !m_pfnSuper) return window;
    if (::IsWindow(window)) {
        // The original goes back only when nobody has subclassed the window after us; either way
        // the window must not point at this object any more.
        if (::GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc))
            ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    m_pfnSuper = nullptr;
    return window;
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    if (!window) return nullptr;
    if (::GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)) return ObjectOf(window);
    if (s_pfnIsDialogOfOurs && s_pfnIsDialogOfOurs(window)) return ObjectOf(window);
    return nullptr;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

HWND CWnd::GetOwner() const {
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    return owner ? owner : ::GetParent(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) {
    return Default();
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

LRESULT CWnd::Default() {
    if (!m_pfnSuper) return ::DefWindowProcA(m_current.hwnd, m_current.message, m_current.wParam, m_current.lParam);
    return ::CallWindowProcA(m_pfnSuper, m_current.hwnd, m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    CWnd* self = ObjectOf(window);
    if (!self || self->m_hWnd != window) return ::DefWindowProcA(window, msg, wp, lp);
    // Nested messages (sent while a handler runs) keep the outer one for its Default.
    const MSG outer = self->m_current;
    self->m_current = MSG{window, msg, wp, lp, 0, {}};
    LRESULT result = 0;
    if (msg == WM_NCDESTROY) {
        // The window goes before the object: the original procedure gets the last message.
        result = self->Default();
        self->m_current = outer;
        self->UnsubclassWindow();
        return result;
    }
    result = self->WindowProc(msg, wp, lp);
    self->m_current = outer;
    return result;
}

void CButton::DrawItem(DRAWITEMSTRUCT*) {}

BOOL CButton::OnChildNotify(UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
    if (msg != WM_DRAWITEM) return FALSE;
    DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    *result = TRUE;
    return TRUE;
}

CToolTipCtrl::~CToolTipCtrl() {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

bool CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    if (m_hWnd) return false;
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&classes);
    m_hWnd = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    return m_hWnd != nullptr;
}
