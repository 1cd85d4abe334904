// Our thin framework layer over Win32 windows: a window object over a handle that can take over an
// existing control (subclassing) so that a C++ object receives its messages, the owner-drawn button
// base and a minimal tooltip control. Only what the program's dialogs use.
#pragma once

#include <windows.h>
// (after windows.h, whose types it uses)
#include <commctrl.h>

// A window object. It either only refers to a window (the handle is set, nothing is hooked) or it
// has subclassed one: its procedure then runs first for every message of that window, dispatches to
// the virtual WindowProc and hands the rest to the window's original procedure. A subclassed
// window gives its procedure back when it is destroyed or when the object goes, whichever is first.
class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Takes over the window's procedure. False when the object already has a window or the
    // handle is not a window. Runs PreSubclassWindow first.
    bool SubclassWindow(HWND window);
    // Takes over the parent's child control with the given id.
    bool SubclassDlgItem(UINT id, CWnd* parent);
    // Gives the original procedure back and forgets the window; returns it.
    HWND UnsubclassWindow();

    // The object that has subclassed this window (or the dialog object of a dialog of ours); null
    // for any other window.
    static CWnd* FromHandlePermanent(HWND window);

    // Called for a message about to be dispatched by our modal loop, for each of our windows from
    // the message's window up to the dialog; TRUE means the message is consumed.
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Thin wrappers over the platform's calls on this window.
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void Invalidate(BOOL erase = TRUE) const { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE) const { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() const { ::UpdateWindow(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) const { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) const {
        return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void SetWindowText(const char* text) const { ::SetWindowTextA(m_hWnd, text); }
    void SetDlgItemText(int id, const char* text) const { ::SetDlgItemTextA(m_hWnd, id, text); }
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageA(m_hWnd, msg, wp, lp); }
    HWND SetCapture() const { return ::SetCapture(m_hWnd); }
    HWND GetOwner() const;

    HWND m_hWnd = nullptr;

protected:
    // Runs before the procedure is taken over, with m_hWnd already set.
    virtual void PreSubclassWindow() {}
    // The message dispatch of a subclassed window: derived classes switch over the messages they
    // handle and hand every other one to their base; the base passes it on with Default.
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // An owner-drawn child's WM_DRAWITEM (or another notification sent to the parent) handed back
    // to the child's object by the parent; TRUE when handled, with *result the answer.
    virtual BOOL OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);
    // Hands the message being handled to the window's original procedure.
    LRESULT Default();

    friend class CDialog;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

    // Whether a window is a dialog of ours, whose object sits in GWLP_USERDATA as well. CDialog
    // installs it when it makes its first object (no dialog of ours exists before), so that windows
    // need not know the dialog layer built on them.
    static bool (*s_pfnIsDialogOfOurs)(HWND window);

    WNDPROC m_pfnSuper = nullptr;
    // The message being dispatched, for Default.
    MSG m_current{};
};

// A static control; derived classes paint it themselves.
class CStatic : public CWnd {};

// A push button; owner-drawn buttons override DrawItem.
class CButton : public CWnd {
public:
    // Draws an owner-drawn button from its WM_DRAWITEM record.
    virtual void DrawItem(DRAWITEMSTRUCT* item);
    // Shows an icon on the button (BM_SETIMAGE); the caller keeps the icon alive. Returns the
    // previous one.
    HICON SetIcon(HICON icon) const {
        return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }

protected:
    BOOL OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

// A trackbar (common controls).
class CSliderCtrl : public CWnd {
public:
    void SetRange(int minimum, int maximum, BOOL redraw = FALSE) const {
        ::SendMessageA(m_hWnd, TBM_SETRANGEMIN, FALSE, minimum);
        ::SendMessageA(m_hWnd, TBM_SETRANGEMAX, redraw, maximum);
    }
    void SetTicFreq(int frequency) const { ::SendMessageA(m_hWnd, TBM_SETTICFREQ, static_cast<WPARAM>(frequency), 0); }
    void SetPos(int position) const { ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, position); }
    int GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0)); }
};

// A combo box or drop-down list.
class CComboBox : public CWnd {
public:
    // An index outside the list leaves it without a selection (and returns CB_ERR).
    int SetCurSel(int index) const {
        return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
    }
    // The selected index, CB_ERR (-1) when nothing is selected.
    int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
};

// A tooltip window (common controls). Destroys its window when it goes.
class CToolTipCtrl : public CWnd {
public:
    ~CToolTipCtrl() override;
    // Creates the tooltip with the given parent (its owner) and extra style.
    bool Create(CWnd* parent, DWORD style = 0);
    void Activate(BOOL activate) const { ::SendMessageA(m_hWnd, TTM_ACTIVATE, activate, 0); }
    void RelayEvent(MSG* msg) const { ::SendMessageA(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
};
