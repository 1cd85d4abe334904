/*
 * Owns at most one bitmap handle: Attach and LoadBitmap delete the held bitmap before taking
 * another, Detach hands it over undeleted, and the destructor deletes whatever remains.
 */
#include "framework/gdi.h"

CBitmap::~CBitmap() { DeleteObject(); }

bool CBitmap::LoadBitmap(UINT resourceId) {
    return Attach(::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId)));
}

bool CBitmap::Attach(HBITMAP bitmap) {
    if (bitmap != m_hObject) DeleteObject();
    m_hObject = bitmap;
    return bitmap != nullptr;
}

HBITMAP CBitmap::Detach() { return std::exchange(m_hObject, nullptr); }

bool CBitmap::DeleteObject() {
    if (!m_hObject) return false;
    ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return true;
}
