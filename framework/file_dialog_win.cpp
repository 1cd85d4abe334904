/*
 * Fills one OPENFILENAMEA from the constructor's arguments, then from the owner, buffer and
 * default extension at DoModal. It runs the open or save dialog and reports IDOK or IDCANCEL.
 */
#include "framework/file_dialog_win.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog), m_defaultExtension(defaultExtension ? defaultExtension : ""), m_pParentWnd(parent) {
    if (fileName) ::lstrcpynA(m_file, fileName, MAX_PATH);
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
    // Set at each call rather than in the constructor, so the owner is the window active when the
    // dialog opens.
    m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    m_ofn.hInstance = ::GetModuleHandleA(nullptr);
    m_ofn.lpstrFile = m_file;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (chosen) return IDOK;
    // Cancelled or failed (a buffer too small among them): no name comes back.
    m_file[0] = '\0';
    return IDCANCEL;
}
