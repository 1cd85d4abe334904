// Where the settings are read from and written to: the settings file, through the platform's
// profile functions (CConfig) or the portable reader and writer (IniFileStore).
#pragma once

#include <cstdint>
#include <string>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The entry's value as an integer, or def when the file, the section or the key is missing.
    virtual int32_t GetInt(const char* section, const char* key, int32_t def) const = 0;
    // The entry's text, or def when it is missing.
    virtual std::string GetString(const char* section, const char* key, const char* def) const = 0;
    // Creates the file, the section or the key as needed; failures are not reported.
    virtual void WriteString(const char* section, const char* key, const char* value) = 0;
    // The value in decimal ("%d"), written as WriteString does.
    void WriteInt(const char* section, const char* key, int32_t value) {
        WriteString(section, key, std::to_string(value).c_str());
    }
};
