// The settings file "Glimmerix.ini" beside the executable, read and written through the
// platform's profile functions, and the program's directory and start-up sound.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/settings_store.h"

// The store of the settings file. It holds no handle and caches nothing: every read or write is
// one profile call that opens and closes the file. Short-lived locals of the loader and the
// options dialog's save.
class CConfig : public SettingsStore {
public:
    // m_iniPath := the executable's path with its file name replaced by "Glimmerix.ini".
    CConfig();
    ~CConfig() override = default;

    // GetPrivateProfileIntA; the platform's unsigned result taken as signed.
    int32_t GetInt(const char* section, const char* key, int32_t def) const override;
    // GetPrivateProfileStringA into 32767 characters (longer values are cut by the platform).
    std::string GetString(const char* section, const char* key, const char* def) const override;
    // WritePrivateProfileStringA; the result is not looked at.
    void WriteString(const char* section, const char* key, const char* value) override;

    // The full path of the settings file; empty when the executable's path is cut by the platform
    // call or leaves no room for the file name. Then reads give their defaults and writes do
    // nothing: a profile call with a bare name would use a file in the Windows directory.
    char m_iniPath[MAX_PATH] = {};
};

// The executable's directory without a trailing backslash; empty when the platform cuts the
// executable's path (it does not fit MAX_PATH) or it holds no backslash.
std::string GetAppDirectory();

// Starts playing a WAV file and returns at once (sndPlaySoundA with SND_ASYNC only, so a file that
// cannot be played gets the platform's default sound). A name without a drive is taken relative
// to the program's directory. Nothing is played for an empty name or one MakeFullPath refuses.
void PlaySoundFile(const std::string& name);
