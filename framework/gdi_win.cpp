/*
 * Implements CBitmap's single-handle ownership and CBufferDC's double buffering. The constructor
 * points m_hDC at a memory context holding a client-sized bitmap. The destructor copies that
 * bitmap to the paint context and restores m_hDC before CPaintDC's EndPaint runs.
 */
#include "framework/gdi_win.h"

CBitmap::~CBitmap() {
    DeleteObject();
}

bool CBitmap::LoadBitmap(UINT resourceId) {
    return Attach(::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId)));
}

bool CBitmap::Attach(HBITMAP bitmap) {
    // Attaching the handle already held keeps it instead of deleting the bitmap about to be
    // stored.
    if (bitmap != m_hObject) DeleteObject();
    m_hObject = bitmap;
    return bitmap != nullptr;
}

HBITMAP CBitmap::Detach() {
    return std::exchange(m_hObject, nullptr);
}

bool CBitmap::DeleteObject() {
    if (!m_hObject) return false;
    ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return true;
}

namespace {

RECT ClientRectOf(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    return r;
}

}  // namespace

CBufferDC::CBufferDC(HWND window)
    : CPaintDC(window),
      ClientRect(ClientRectOf(window)),
      MemoryBitmap(::CreateCompatibleBitmap(m_ps.hdc, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top)),
      Offscreen(m_ps.hdc) {
    // Without a memory bitmap the drawing goes straight to the screen: flicker, but a picture.
    if (Offscreen.SelectBitmap(MemoryBitmap.Get())) m_hDC = Offscreen.Get();
}

void CBufferDC::Flush() const {
    // Nothing is copied when the bitmap could not be selected, since the drawing then went
    // straight to the screen.
    if (!Offscreen || m_hDC != Offscreen.Get()) return;
    ::BitBlt(m_ps.hdc, ClientRect.left, ClientRect.top, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top,
             Offscreen.Get(), 0, 0, SRCCOPY);
}

CBufferDC::~CBufferDC() {
    Flush();
    m_hDC = m_ps.hdc;
    // Offscreen gives its bitmap back and goes, then the bitmap.
}
