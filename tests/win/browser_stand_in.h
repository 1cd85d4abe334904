// Registry values and a browser stand-in for the Wine tests. Wine's ShellExecute hands an
// address to winebrowser, which runs the programs listed in HKCU\Software\Wine\WineBrowser
// "Browsers"; the stand-in lists a shell script there that writes down each address it is given, so
// a test sees what the program asked the shell to open without mocking the shell away.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "screen/mouse_win.h"
#include "tests/win/files.h"

// The Unix path that Wine gives a Windows path; empty outside Wine.
inline std::string UnixPath(const std::string& windowsPath) {
    using UnixFileName = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    std::wstring wide(windowsPath.size() + 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    char* unixPath = toUnix(wide.c_str());
    if (!unixPath) return {};
    std::string path = unixPath;
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return path;
}

// A registry string value set for the life of the object (null: removed), then put back as it
// was.
class RegistryValueOverride {
public:
    RegistryValueOverride(HKEY root, const char* subKey, const char* name, const char* value) : name_(name ? name : "") {
        if (::RegCreateKeyExA(root, subKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD type = 0, size = 0;
        if (::RegQueryValueExA(key_, ValueName(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
            std::string old(size, '\0');
            ::RegQueryValueExA(key_, ValueName(), nullptr, &type, reinterpret_cast<BYTE*>(old.data()), &size);
            old_ = old.c_str();
            hadOld_ = true;
        }
        ok_ = Set(value);
    }
    ~RegistryValueOverride() {
        if (!key_) return;
        Set(hadOld_ ? old_.c_str() : nullptr);
        ::RegCloseKey(key_);
    }
    RegistryValueOverride(const RegistryValueOverride&) = delete;
    RegistryValueOverride& operator=(const RegistryValueOverride&) = delete;

    bool ok() const { return ok_; }

private:
    const char* ValueName() const { return name_.empty() ? nullptr : name_.c_str(); }
    bool Set(const char* value) {
        if (!value) {
            const LONG removed = ::RegDeleteValueA(key_, ValueName());
            return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
        }
        return ::RegSetValueExA(key_, ValueName(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                static_cast<DWORD>(std::string(value).size() + 1)) == ERROR_SUCCESS;
    }

    std::string name_;
    HKEY key_ = nullptr;
    bool hadOld_ = false;
    std::string old_;
    bool ok_ = false;
};

// The browser stand-in: while it lives, each address that winebrowser is asked to open becomes one
// line of a file.
class BrowserStandIn {
public:
    BrowserStandIn() : dir_(TempPath("tarvo_browser")), script_(dir_ + "\\browser.sh"), log_(dir_ + "\\opened.txt") {
        ::CreateDirectoryA(dir_.c_str(), nullptr);
        const std::string unixScript = UnixPath(script_), unixLog = UnixPath(log_);
        if (unixScript.empty() || unixLog.empty()) return;
        // Run by /bin/sh, so it needs no execute permission, which a file made here does not get.
        if (!WriteFileText(script_, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + unixLog + "'\n")) return;
        browsers_ = std::make_unique<RegistryValueOverride>(HKEY_CURRENT_USER, "Software\\Wine\\WineBrowser", "Browsers",
                                                            ("/bin/sh \"" + unixScript + "\"").c_str());
    }
    ~BrowserStandIn() {
        browsers_.reset();
        ::DeleteFileA(log_.c_str());
        ::DeleteFileA(script_.c_str());
        ::RemoveDirectoryA(dir_.c_str());
    }
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    bool Ready() const { return browsers_ && browsers_->ok(); }

    std::vector<std::string> Opened() const {
        std::vector<std::string> lines;
        std::string line;
        for (char c : ReadFileText(log_)) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    }
    // Waits, pumping messages, until `count` addresses have arrived (false after 20 s); then a
    // little longer, so that one more that should not come has its chance to.
    bool WaitFor(size_t count) const {
        const DWORD start = ::GetTickCount();
        while (Opened().size() < count) {
            if (::GetTickCount() - start > 20000) return false;
            WaitPumping(50);
        }
        WaitPumping(1500);
        return true;
    }

private:
    std::string dir_, script_, log_;
    std::unique_ptr<RegistryValueOverride> browsers_;
};
