#include "app/companion_win.h"

#include <shellapi.h>

#include <memory>
#include <string>
#include <utility>

#include "app/companion.h"
#include "app/config_win.h"
#include "app/paths.h"
#include "app/web_addresses.h"
#include "framework/dialog_win.h"
#include "framework/file_dialog_win.h"
#include "res/resource.h"

namespace {

constexpr char kMessageCaption[] = "Ravok Tarvo";

void ShowMessage(HWND owner, const std::string& text, const char* caption, UINT icon) {
    ::MessageBoxA(owner, text.c_str(), caption, MB_OK | icon);
}

// The platform's words for an error code, without the line end it puts after them.
std::string SystemErrorText(DWORD error) {
    char text[512] = {};
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                          sizeof text, nullptr);
    std::string words(text, length);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ')) words.pop_back();
    return words.empty() ? "error " + std::to_string(error) : words;
}

// Writes text as the whole of the file at path (created, or replaced). False with *error the
// reason when it cannot be written whole.
bool WriteTextFile(const std::string& path, const std::string& text, std::string* error) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = SystemErrorText(::GetLastError());
        return false;
    }
    DWORD written = 0;
    bool whole = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    DWORD failure = whole ? 0 : ::GetLastError();
    if (!::CloseHandle(file) && whole) {
        whole = false;
        failure = ::GetLastError();
    }
    if (!whole) *error = SystemErrorText(failure);
    return whole;
}

// The window class of the bug-report dialog: the platform's dialog procedure and its extra window
// bytes, so the dialog template can name it. Registered once.
bool RegisterBugReportClass() {
    static const bool registered = [] {
        HINSTANCE instance = ::GetModuleHandleA(nullptr);
        WNDCLASSA windowClass{};
        if (::GetClassInfoA(instance, kBugReportClass, &windowClass)) return true;
        windowClass.lpfnWndProc = ::DefDlgProcA;
        windowClass.cbWndExtra = DLGWINDOWEXTRA;
        windowClass.hInstance = instance;
        windowClass.hIcon = ::LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN));
        windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kBugReportClass;
        return ::RegisterClassA(&windowClass) != 0;
    }();
    return registered;
}

// Tab, Escape, Enter and the mnemonics for the bug-report window. The main window's modal loop
// offers keys only to its own dialog, and the file dialogs and message boxes run loops of their
// own, so the window takes its keys from every loop of the thread through a message hook, as a
// modeless dialog in a library does. The hook stays for the thread's life; it does nothing while
// no bug-report window is open.
HWND KeyboardDialog = nullptr;
HHOOK KeyboardHook = nullptr;

LRESULT CALLBACK DialogKeysHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == PM_REMOVE) {
        auto* msg = reinterpret_cast<MSG*>(lp);
        HWND dialog = KeyboardDialog;
        if (dialog && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
            (msg->hwnd == dialog || ::IsChild(dialog, msg->hwnd)) && ::IsDialogMessageA(dialog, msg)) {
            // Handled: the loop that fetched it gets nothing to dispatch.
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return ::CallNextHookEx(KeyboardHook, code, wp, lp);
}

class CBugReportDlg : public CDialog {
public:
    CBugReportDlg(HWND owner, BugReportFields fields) : CDialog(IDD_BUG_REPORT, &m_owner), m_fields(std::move(fields)) {
        m_owner.m_hWnd = owner;
    }
    ~CBugReportDlg() override {
        // While the object is whole, so that WM_DESTROY reaches it.
        if (m_hWnd) ::DestroyWindow(m_hWnd);
        m_owner.m_hWnd = nullptr;
    }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        KeyboardDialog = m_hWnd;
        SetDlgItemText(IDC_REPORT_VERSION, m_fields.version.c_str());
        SetDlgItemText(IDC_REPORT_GAME_WINDOW, m_fields.gameWindow.c_str());
        SetDlgItemText(IDC_REPORT_SOURCE, m_fields.source.c_str());
        ShowNote(std::string("Nothing is sent from here: save the report and send the file to ") + kSupportEmailText + ".");
        ::SetFocus(GetDlgItem(IDC_REPORT_TEXT));
        // The focus is set.
        return FALSE;
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override {
        switch (msg) {
            case WM_DESTROY:
                OnDestroy();
                return false;
        }
        return CDialog::OnMessage(msg, wp, lp, result);
    }
    bool OnCommand(UINT id, UINT code, HWND control) override {
        if (id == IDC_SAVE_REPORT && code == BN_CLICKED) {
            OnSaveReport();
            return true;
        }
        return CDialog::OnCommand(id, code, control);
    }
    // The window has no OK: it closes only through Close, Escape or its close box, so that Enter
    // never throws the user's text away.
    void OnOK() override {}

    void OnDestroy() {
        if (KeyboardDialog == m_hWnd) KeyboardDialog = nullptr;
    }
    // Asks for a file name and writes the report there; a failed write is reported in a message
    // box, a saved one on the note line.
    void OnSaveReport() {
        CFileDialog dialog(FALSE, "txt", kReportFileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, this);
        if (dialog.DoModal() != IDOK) return;
        const std::string path = dialog.GetPathName();
        m_fields.description = ItemText(IDC_REPORT_TEXT);
        std::string error;
        if (WriteTextFile(path, BugReportText(m_fields), &error)) {
            ShowNote("Saved to " + path);
            return;
        }
        ShowMessage(m_hWnd, "The report could not be saved to\r\n" + path + "\r\n\r\n" + error, kBugReportTitle, MB_ICONERROR);
    }

private:
    std::string ItemText(int id) const {
        HWND item = GetDlgItem(id);
        std::string text(static_cast<size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
        text.resize(static_cast<size_t>(::GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    void ShowNote(const std::string& text) const { SetDlgItemText(IDC_REPORT_NOTE, text.c_str()); }

    // The owner's handle only, for CDialog's parent.
    CWnd m_owner;
    BugReportFields m_fields;
};

// The open bug-report window's object; kept after its window closes until the next report.
std::unique_ptr<CBugReportDlg> OpenReport;

std::string WindowTitle(HWND window) {
    char title[512] = {};
    ::GetWindowTextA(window, title, sizeof title);
    return title;
}

}  // namespace

void OpenWebPage(const char* address) {
    ::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOW);
}

void RequestAFeature() {
    OpenWebPage(kFeatureRequestUrl);
}

void Forum() {
    OpenWebPage(kForumUrl);
}

void HelpFile() {
    const std::string directory = GetAppDirectory();
    const std::string path = directory.empty() ? std::string(kHelpFileName) : MakeFullPath(directory, kHelpFileName);
    HWND owner = ::GetActiveWindow();
    const DWORD attributes = directory.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ShowMessage(owner, "The instructions were not found. They are looked for at:\r\n" + path, kMessageCaption,
                    MB_ICONWARNING);
        return;
    }
    // The shell answers above 32 when a program took the file.
    const auto opened =
        reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, "open", path.c_str(), nullptr, directory.c_str(), SW_SHOW));
    if (opened <= 32)
        ShowMessage(owner, "No program could open the instructions. They are at:\r\n" + path, kMessageCaption, MB_ICONWARNING);
}

void BugReport(const char* source, HWND window) {
    if (OpenReport && OpenReport->m_hWnd) {
        HWND open = OpenReport->m_hWnd;
        if (::IsIconic(open)) ::ShowWindow(open, SW_RESTORE);
        ::SetForegroundWindow(open);
        return;
    }
    OpenReport.reset();
    if (!RegisterBugReportClass()) return;
    if (!KeyboardHook) KeyboardHook = ::SetWindowsHookExA(WH_GETMESSAGE, DialogKeysHook, nullptr, ::GetCurrentThreadId());
    const bool found = window && ::IsWindow(window);
    BugReportFields fields{kReportedVersion, GameWindowLine(found, found ? WindowTitle(window) : ""), source ? source : "", ""};
    OpenReport = std::make_unique<CBugReportDlg>(::GetActiveWindow(), std::move(fields));
    if (!OpenReport->Create()) {
        OpenReport.reset();
        return;
    }
    ::SetForegroundWindow(OpenReport->m_hWnd);
}
