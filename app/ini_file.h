// The settings file's format: the platform's profile (ini) text. A line "[name]" opens a section;
// under it each entry is a line "key=value". Section and key names are compared without regard to
// ASCII letter case or the blanks around them; a value loses the blanks around it and one pair of
// matching quotes. Only the first section of a name, and in it the first entry of a key, counts.
// Lines without "=" (comments, blank lines) are no entries and are kept as they stand.
//
// Portable: the Windows program reads and writes through the platform's own profile functions
// (config_win.h); this reader and writer behave like them for the settings file's entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings_store.h"

class IniText {
public:
    IniText() = default;
    explicit IniText(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }

    // The entry's value, nullopt when the section or the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The entry's value, or def when it is missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
    // The entry's value read as an integer (ParseProfileInt), or def when it is missing or empty.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t def) const;

    // Sets the entry's value. An existing entry keeps its line with only the value replaced; a new
    // key goes after the last entry of its section, a new section at the end of the text. Every
    // other line stays as it was. Refuses (false, text unchanged) names and values that would not
    // read back as one entry: line breaks anywhere, an empty name, "]" in a section name, "=" in a
    // key or a key that starts with "[".
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string text_;
};

// An integer as the platform's profile reading takes it from a value: at most its first 29
// characters; leading blanks and control characters skipped; an optional sign; "0x", "0o" or "0b"
// for base 16, 8 or 2, else decimal; digits up to the first character that is none, with 32-bit
// wrap-around. No digits give 0. An empty value gives def.
int32_t ParseProfileInt(std::string_view value, int32_t def);

// The profile functions over a file: each read loads the file whole (a missing or unreadable file
// reads as empty) and each write rewrites it whole. A write refuses (false) what IniText refuses,
// a file that exists but cannot be read (its content would be lost), and a file it cannot write.
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key, std::string_view def);
int32_t ReadProfileInt(const std::string& path, std::string_view section, std::string_view key, int32_t def);
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

// The settings file's text in memory, as a store: what SettingsFileText writes into, and the tests'
// file without a disk.
class IniTextStore : public SettingsStore {
public:
    explicit IniTextStore(std::string text = {}) : ini_(std::move(text)) {}
    int32_t GetInt(const char* section, const char* key, int32_t def) const override;
    std::string GetString(const char* section, const char* key, const char* def) const override;
    void WriteString(const char* section, const char* key, const char* value) override;
    const std::string& Text() const { return ini_.Text(); }

private:
    IniText ini_;
};

// The settings file through the portable reader and writer: a store for a build without the
// platform's profile functions, and the tests' reference.
class IniFileStore : public SettingsStore {
public:
    explicit IniFileStore(std::string path) : path_(std::move(path)) {}
    int32_t GetInt(const char* section, const char* key, int32_t def) const override;
    std::string GetString(const char* section, const char* key, const char* def) const override;
    void WriteString(const char* section, const char* key, const char* value) override;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
