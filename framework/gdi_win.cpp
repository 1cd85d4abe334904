#include "framework/gdi_win.h"

CBitmap::~CBitmap() {
    DeleteObject();
}

bool CBitmap::LoadBitmap(UINT resourceId) {
    return Attach(::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId)));
}

bool CBitmap::Attach(HBITMAP bitmap) {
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

CBufferDC::CBufferDC(HWND window) : CPaintDC(window) {
    SavedDC = m_hDC;
    ::GetClientRect(window, &ClientRect);
    MemoryDC = ::CreateCompatibleDC(SavedDC);
    MemoryBitmap = ::CreateCompatibleBitmap(SavedDC, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top);
    if (MemoryDC && MemoryBitmap) {
        OldBitmap = ::SelectObject(MemoryDC, MemoryBitmap);
        m_hDC = MemoryDC;
    }
    // Without a memory bitmap the drawing goes straight to the screen: flicker, but a picture.
}

void CBufferDC::Flush() const {
    if (m_hDC != MemoryDC || !MemoryDC) return;
    ::BitBlt(SavedDC, ClientRect.left, ClientRect.top, ClientRect.right - ClientRect.left, ClientRect.bottom - ClientRect.top,
             MemoryDC, 0, 0, SRCCOPY);
}

CBufferDC::~CBufferDC() {
    Flush();
    if (OldBitmap) ::SelectObject(MemoryDC, OldBitmap);
    if (MemoryBitmap) ::DeleteObject(MemoryBitmap);
    m_hDC = SavedDC;
    if (MemoryDC) ::DeleteDC(MemoryDC);
}
