/*
 * Reads and edits profile-style text in memory and in files without the platform's profile
 * functions. Lines walks the text line by line, and Parse classifies each line as a section
 * header, an entry or other. Locate finds an entry's value offsets, or where a new entry goes.
 * IniText reads through Find and edits its text in place, keeping every other byte, comments and
 * line breaks included. The file functions read the whole file into an IniText and, for writes,
 * replace the file; the two stores adapt these to SettingsStore, turning null arguments into empty
 * strings.
 */
#include "app/ini_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// The platform's blanks around names and values; a carriage return is one, so CRLF files read
// like LF files.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive for ASCII letters only; every other byte must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// One line of the text: [begin, end) without its line feed, next = where the following line
// starts (the text's size after the last line).
struct Line {
    size_t begin = 0, end = 0, next = 0;
};

enum class LineKind { Other, Section, Entry };

// A line taken apart: a section header's name, or an entry's key and the offsets of its value
// (after the blanks that follow "=", up to the blanks at the end of the line).
struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    size_t valueBegin = 0, valueEnd = 0;
};

class Lines {
public:
    explicit Lines(const std::string& text) : text_(text) {
        // A UTF-8 byte order mark belongs to no line; it stays in the text.
        if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
    }
    // Each call yields the next line. A text ending in a line feed yields no empty line after it,
    // and the CR of a CR LF stays inside [begin, end).
    bool Next(Line* line) {
        if (pos_ >= text_.size()) return false;
        const size_t feed = text_.find('\n', pos_);
        line->begin = pos_;
        line->end = feed == std::string::npos ? text_.size() : feed;
        line->next = feed == std::string::npos ? text_.size() : feed + 1;
        pos_ = line->next;
        return true;
    }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

ParsedLine Parse(const std::string& text, const Line& line) {
    ParsedLine parsed;
    const std::string_view content = std::string_view(text).substr(line.begin, line.end - line.begin);
    const std::string_view trimmed = Trim(content);
    // A header needs '[' first and a ']' somewhere after it; text after the last ']' is dropped,
    // so "[ Main ] x" names "Main". A '[' line with no ']' falls through and is an entry if it
    // holds '='.
    if (!trimmed.empty() && trimmed.front() == '[') {
        const size_t close = trimmed.rfind(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = Trim(trimmed.substr(1, close - 1));
            return parsed;
        }
    }
    // The key is everything before the first '=', so "a=b=c" has key "a" and value "b=c". The
    // value's offsets are into the whole text so that WriteString can replace it in place.
    const size_t equals = content.find('=');
    if (equals == std::string_view::npos) return parsed;
    parsed.kind = LineKind::Entry;
    parsed.name = Trim(content.substr(0, equals));
    size_t b = line.begin + equals + 1, e = line.end;
    while (e > b && IsBlank(text[e - 1])) --e;
    while (b < e && IsBlank(text[b])) ++b;
    parsed.valueBegin = b;
    parsed.valueEnd = e;
    return parsed;
}

// Where an entry lives, or where its section or the text ends when it does not exist yet.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    size_t valueBegin = 0, valueEnd = 0;  // the entry's value
    size_t insertAt = 0;                  // after the section's last entry (or its header)
};

// Returns at the first matching key. When the key is missing, insertAt ends after the section's
// last entry line, so comment or blank lines that follow it stay after the new entry.
Location Locate(const std::string& text, std::string_view section, std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    Location where;
    bool inSection = false;
    Lines lines(text);
    for (Line line; lines.Next(&line);) {
        const ParsedLine parsed = Parse(text, line);
        if (parsed.kind == LineKind::Section) {
            // Only the first section of the name counts.
            if (inSection) break;
            if (!where.sectionFound && SameName(parsed.name, section)) {
                where.sectionFound = inSection = true;
                where.insertAt = line.next;
            }
            continue;
        }
        if (!inSection || parsed.kind != LineKind::Entry) continue;
        where.insertAt = line.next;
        if (SameName(parsed.name, key)) {
            where.keyFound = true;
            where.valueBegin = parsed.valueBegin;
            where.valueEnd = parsed.valueEnd;
            return where;
        }
    }
    return where;
}

std::string_view LineBreakOf(const std::string& text) {
    const size_t feed = text.find('\n');
    // The text's first line break sets the style for inserted lines; a text with no line feed gets
    // CR LF.
    if (feed == std::string::npos) return "\r\n";
    return feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// False when the file exists but cannot be read; a missing file reads as empty.
bool ReadWholeFile(const std::string& path, std::string* text) {
    text->clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // When the file does not exist (and that check itself worked) it reads as empty; any other
        // failure to open is a read failure.
        return !std::filesystem::exists(path, ec) && !ec;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return false;
    *text = std::move(content).str();
    return true;
}

const char* OrEmpty(const char* s) {
    return s ? s : "";
}

}  // namespace

std::optional<std::string> IniText::Find(std::string_view section, std::string_view key) const {
    const Location where = Locate(text_, section, key);
    if (!where.keyFound) return std::nullopt;
    std::string_view value = std::string_view(text_).substr(where.valueBegin, where.valueEnd - where.valueBegin);
    // Strips one pair of matching quotes, so "\"x\"" reads as x, while "\"x'" is returned as
    // written.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string IniText::GetString(std::string_view section, std::string_view key, std::string_view def) const {
    std::optional<std::string> value = Find(section, key);
    return value ? std::move(*value) : std::string(def);
}

int32_t IniText::GetInt(std::string_view section, std::string_view key, int32_t def) const {
    const std::optional<std::string> value = Find(section, key);
    return value ? ParseProfileInt(*value, def) : def;
}

bool IniText::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    // Refuses names and values that would read back as another line, a header or a different key,
    // and leaves the text unchanged.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos || key.front() == '[')
        return false;

    const Location where = Locate(text_, section, key);
    if (where.keyFound) {
        // Only the value's bytes are replaced, so the blanks around it and the line break stay as
        // they were.
        text_.replace(where.valueBegin, where.valueEnd - where.valueBegin, value);
        return true;
    }
    const std::string_view lineBreak = LineBreakOf(text_);
    std::string entry;
    entry.append(key).append("=").append(value).append(lineBreak);
    if (where.sectionFound) {
        // The section's last line may be the text's last, without a line break of its own.
        if (where.insertAt == text_.size() && !text_.empty() && text_.back() != '\n') entry.insert(0, lineBreak);
        text_.insert(where.insertAt, entry);
        return true;
    }
    // No such section: a header and the entry go at the end, after a line break when the text did
    // not end in one.
    if (!text_.empty() && text_.back() != '\n') text_.append(lineBreak);
    text_.append("[").append(section).append("]").append(lineBreak).append(entry);
    return true;
}

int32_t ParseProfileInt(std::string_view value, int32_t def) {
    if (value.empty()) return def;
    // Only the first 29 characters are read. Leading bytes up to space (control characters
    // included) are skipped, then an optional sign and a lowercase 0x, 0o or 0b prefix. Digits
    // stop at the first character not valid in the base: "12ab" gives 12 and "0x1F" gives 31.
    value = value.substr(0, 29);
    size_t i = 0;
    while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ') ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    uint32_t base = 10;
    if (i + 1 < value.size() && value[i] == '0') {
        const char prefix = value[i + 1];
        if (prefix == 'x') base = 16;
        if (prefix == 'o') base = 8;
        if (prefix == 'b') base = 2;
        if (base != 10) i += 2;
    }
    uint32_t total = 0;
    for (; i < value.size(); ++i) {
        const char c = value[i];
        uint32_t digit = 36;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        if (c >= 'a' && c <= 'z') digit = static_cast<uint32_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'Z') digit = static_cast<uint32_t>(c - 'A' + 10);
        if (digit >= base) break;
        // Unsigned arithmetic wraps modulo 2^32, and the sign is applied by unsigned negation
        // before the cast, so "-5" gives -5 and "4294967295" gives -1.
        total = total * base + digit;
    }
    return static_cast<int32_t>(negative ? 0u - total : total);
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key, std::string_view def) {
    std::string text;
    // A file that cannot be read is treated as empty, so the default comes back.
    ReadWholeFile(path, &text);
    return IniText(std::move(text)).GetString(section, key, def);
}

int32_t ReadProfileInt(const std::string& path, std::string_view section, std::string_view key, int32_t def) {
    std::string text;
    ReadWholeFile(path, &text);
    return IniText(std::move(text)).GetInt(section, key, def);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key, std::string_view value) {
    std::string text;
    // A write stops when the existing file cannot be read, so its contents are never replaced by a
    // file holding only the new entry.
    if (!ReadWholeFile(path, &text)) return false;
    IniText ini(std::move(text));
    if (!ini.WriteString(section, key, value)) return false;
    // The file is truncated and rewritten whole; success needs the stream to be good after both
    // the write and the close.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << ini.Text();
    out.close();
    return static_cast<bool>(out);
}

int32_t IniTextStore::GetInt(const char* section, const char* key, int32_t def) const {
    return ini_.GetInt(OrEmpty(section), OrEmpty(key), def);
}

std::string IniTextStore::GetString(const char* section, const char* key, const char* def) const {
    return ini_.GetString(OrEmpty(section), OrEmpty(key), OrEmpty(def));
}

void IniTextStore::WriteString(const char* section, const char* key, const char* value) {
    ini_.WriteString(OrEmpty(section), OrEmpty(key), OrEmpty(value));
}

int32_t IniFileStore::GetInt(const char* section, const char* key, int32_t def) const {
    return ReadProfileInt(path_, OrEmpty(section), OrEmpty(key), def);
}

std::string IniFileStore::GetString(const char* section, const char* key, const char* def) const {
    return ReadProfileString(path_, OrEmpty(section), OrEmpty(key), OrEmpty(def));
}

void IniFileStore::WriteString(const char* section, const char* key, const char* value) {
    WriteProfileString(path_, OrEmpty(section), OrEmpty(key), OrEmpty(value));
}
