/*
 * Builds JSON log lines by appending to a string and writes each one to a C stream, flushing after
 * every line. LogLine holds the opening brace and its entries, Text closes the object, and
 * EventLog::Write adds the newline.
 */
#include "tools/board/event_log.h"

namespace practice {

namespace {

void AppendEscaped(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

LogLine::LogLine(std::string_view event) {
    text_.reserve(160);
    text_.push_back('{');
    Add("event", event);
}

void LogLine::Key(std::string_view key) {
    // Until the first key, text_ holds only the opening brace, so a size above 1 means an entry
    // already exists and needs a comma; the constructor's event entry is thus always first.
    if (text_.size() > 1) text_ += ',';
    AppendEscaped(text_, key);
    text_ += ':';
}

LogLine& LogLine::Add(std::string_view key, long long value) {
    Key(key);
    text_ += std::to_string(value);
    return *this;
}

LogLine& LogLine::Add(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
}

LogLine& LogLine::Add(std::string_view key, double value) {
    Key(key);
    char buf[32];
    // Six significant digits: 2.5 prints as 2.5 and 1234567.0 as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", value);
    text_ += buf;
    return *this;
}

LogLine& LogLine::Add(std::string_view key, std::string_view value) {
    Key(key);
    AppendEscaped(text_, value);
    return *this;
}

EventLog::EventLog(const std::string& path) {
    // An empty path or a failed fopen leaves file_ null, and every Write then does nothing; "w"
    // empties any earlier file.
    if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
}

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

void EventLog::Write(const LogLine& line) {
    if (!file_) return;
    const std::string text = line.Text() + "\n";
    std::fputs(text.c_str(), file_);
    // Flushing after each line lets another process read the file while the board still holds it
    // open.
    std::fflush(file_);
}

}  // namespace practice
