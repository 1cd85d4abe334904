// The board's log: one JSON object per line, written as things happen so that a test can read it
// while the board runs. Portable (C streams).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace practice {

// Builds one line: {"event":"...","key":value,...}.
class LogLine {
public:
    explicit LogLine(std::string_view event);
    LogLine& Add(std::string_view key, long long value);
    LogLine& Add(std::string_view key, int value) { return Add(key, static_cast<long long>(value)); }
    LogLine& Add(std::string_view key, unsigned value) { return Add(key, static_cast<long long>(value)); }
    LogLine& Add(std::string_view key, bool value);
    LogLine& Add(std::string_view key, double value);  // as %.6g: whole numbers without a point
    LogLine& Add(std::string_view key, std::string_view value);
    LogLine& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
    std::string Text() const { return text_ + "}"; }

private:
    void Key(std::string_view key);
    std::string text_;
};

class EventLog {
public:
    EventLog() = default;
    // Starts a new file; an empty path logs nothing.
    explicit EventLog(const std::string& path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    void Write(const LogLine& line);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace practice
