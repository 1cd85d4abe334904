// Our thin framework layer over the platform's common file dialogs (comdlg32).
#pragma once

#include <windows.h>
// (after windows.h, whose types it uses)
#include <commdlg.h>

#include <string>

#include "framework/window_win.h"

// The file-open or file-save dialog (explorer style). Without a parent the thread's active window
// owns it, so the window that asked stays disabled while the file dialog runs.
class CFileDialog {
public:
    // The file-open dialog. defaultExtension (without the dot) is added to a name typed without
    // one; fileName is the initial text of the name box ("*.wav" lists only WAV files). No filter
    // list.
    explicit CFileDialog(const char* defaultExtension = nullptr, const char* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CWnd* parent = nullptr)
        : CFileDialog(TRUE, defaultExtension, fileName, flags, parent) {}
    // The framework's form: openFileDialog FALSE makes the file-save dialog ("Save As"), which with
    // OFN_OVERWRITEPROMPT asks before an existing file is chosen.
    CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when a file was chosen, IDCANCEL when the dialog was closed otherwise (or failed).
    INT_PTR DoModal();
    // The chosen file's full path after IDOK.
    std::string GetPathName() const { return m_file; }

    OPENFILENAMEA m_ofn{};

private:
    BOOL m_bOpenFileDialog;
    std::string m_defaultExtension;
    char m_file[MAX_PATH] = {};
    CWnd* m_pParentWnd;
};
