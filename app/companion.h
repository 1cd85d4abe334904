// The companion layer's portable part: what the bug report says and the plain text file it is
// saved as. The windows and the shell calls are in companion_win.
#pragma once

#include <string>

// The program's version as the bug report states it.
inline constexpr char kReportedVersion[] = "3.7";
// The game-window line when the main window had found no game window.
inline constexpr char kNoGameWindowText[] = "no game window found";
// The name the save dialog offers.
inline constexpr char kReportFileName[] = "RavokTarvo bug report.txt";

struct BugReportFields {
    std::string version;
    // The game window's title, or kNoGameWindowText.
    std::string gameWindow;
    // Where the report was asked for ("hlpmenu": the Help menu).
    std::string source;
    // What the user wrote, with any line ends.
    std::string description;
};

// The game-window line: the title of the window found (a note when it has none), or
// kNoGameWindowText when none was found.
std::string GameWindowLine(bool found, const std::string& title);

// The report as a text file: a heading, one line per field (a line break inside a field becomes a
// blank, so every field stays on its line), an empty line, then the user's text, its line ends
// made CR LF and the ones at its end dropped, or a note that nothing was written. Every line ends
// in CR LF, so Notepad shows it as written.
std::string BugReportText(const BugReportFields& fields);
