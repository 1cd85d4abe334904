/*
 * Builds the bug report's text. Each field is flattened to one line by ReplaceLineEnds, while the
 * description alone keeps its line breaks, all made CR LF.
 */
#include "app/companion.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

// The text with each line end (CR LF, CR or LF) replaced.
std::string ReplaceLineEnds(const std::string& text, const char* replacement) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            result += text[i];
            continue;
        }
        // A CR directly followed by LF is one line end, so "a\r\nb" gets one replacement, while
        // "a\n\rb" gets two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        result += replacement;
    }
    return result;
}

}  // namespace

std::string GameWindowLine(bool found, const std::string& title) {
    if (!found) return kNoGameWindowText;
    return title.empty() ? "a game window without a title" : title;
}

std::string BugReportText(const BugReportFields& fields) {
    std::string description = ReplaceLineEnds(fields.description, kLineEnd);
    // Drops every trailing CR LF, so a description made only of line breaks ends up empty and gets
    // the note below.
    while (description.size() >= 2 && description.compare(description.size() - 2, 2, kLineEnd) == 0)
        description.resize(description.size() - 2);
    if (description.empty()) description = "(nothing written)";
    std::string text = "Ravok Tarvo bug report";
    text += kLineEnd;
    text += "Version: " + ReplaceLineEnds(fields.version, " ") + kLineEnd;
    text += "Game window: " + ReplaceLineEnds(fields.gameWindow, " ") + kLineEnd;
    text += "Opened from: " + ReplaceLineEnds(fields.source, " ") + kLineEnd;
    text += kLineEnd;
    text += "What happened:";
    text += kLineEnd;
    text += description + kLineEnd;
    return text;
}
