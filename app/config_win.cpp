/*
 * Finds the settings file beside the executable and reads and writes it through the platform's
 * profile functions. An empty m_iniPath, left when the path does not fit, turns every read into
 * its default and every write into nothing.
 */
#include "app/config_win.h"

#include <mmsystem.h>

#include <cstring>

#include "app/paths.h"

namespace {

constexpr char kIniFileName[] = "Glimmerix.ini";

// The executable's full path; false when the platform call fails or cuts it to the buffer.
bool GetModulePath(char (&path)[MAX_PATH]) {
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut to the buffer, so it fails like a zero length.
    if (length == 0 || length >= MAX_PATH) {
        path[0] = '\0';
        return false;
    }
    path[length] = '\0';
    return true;
}

}  // namespace

CConfig::CConfig() {
    if (!GetModulePath(m_iniPath)) return;
    char* slash = std::strrchr(m_iniPath, '\\');
    const size_t directoryLength = slash ? static_cast<size_t>(slash - m_iniPath) + 1 : 0;
    // sizeof counts the name's terminator, so the check keeps room for it; a path with no
    // backslash is cleared as well.
    if (!slash || directoryLength + sizeof(kIniFileName) > sizeof(m_iniPath)) {
        m_iniPath[0] = '\0';
        return;
    }
    std::memcpy(slash + 1, kIniFileName, sizeof(kIniFileName));
}

int32_t CConfig::GetInt(const char* section, const char* key, int32_t def) const {
    if (!m_iniPath[0]) return def;
    return static_cast<int32_t>(GetPrivateProfileIntA(section, key, def, m_iniPath));
}

std::string CConfig::GetString(const char* section, const char* key, const char* def) const {
    constexpr DWORD kSize = 32767;
    if (!m_iniPath[0]) return def ? def : "";
    std::string text(kSize, '\0');
    GetPrivateProfileStringA(section, key, def, text.data(), kSize, m_iniPath);
    // The length is found by scanning for the terminator, then the spare capacity of the
    // 32767-character buffer is given back.
    text.resize(strnlen(text.data(), kSize));
    text.shrink_to_fit();
    return text;
}

void CConfig::WriteString(const char* section, const char* key, const char* value) {
    if (!m_iniPath[0]) return;
    WritePrivateProfileStringA(section, key, value, m_iniPath);
}

std::string GetAppDirectory() {
    char path[MAX_PATH];
    if (!GetModulePath(path)) return {};
    const char* slash = std::strrchr(path, '\\');
    return slash ? std::string(path, static_cast<size_t>(slash - path)) : std::string();
}

void PlaySoundFile(const std::string& name) {
    if (name.empty()) return;
    // MakeFullPath may refuse the name and return empty; then nothing plays.
    const std::string path = MakeFullPath(GetAppDirectory(), name.c_str());
    if (path.empty()) return;
    sndPlaySoundA(path.c_str(), SND_ASYNC);
}
