// Reads the main window's five status lines from the screen, as a user sees them. The program draws
// them straight onto its skin (no window text another process could ask for), so the reader draws
// candidate texts the same way over the same skin pixels and keeps what matches the screen.
//
// The window must be visible, painted and unobscured over the line: the pixels come from the
// screen, and whatever covers the line (another window, a tooltip) makes it unreadable.
// The skin is bitmap resource 156 of this process's own exe: link res/skin.rc.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/gdi_win.h"

class StatusReader {
public:
    // Loads the skin and makes the program's status font.
    StatusReader();
    StatusReader(const StatusReader&) = delete;
    StatusReader& operator=(const StatusReader&) = delete;

    // False when the skin or the font could not be had; every read then fails.
    bool Ready() const { return skin_ && font_; }

    // The text of status line `slot` (0 to 4) of the program's dialog window: "" for an empty line,
    // nullopt when no text drawn the program's way gives what the screen shows (the line is
    // covered, the window is hidden or not the program's, the slot is out of range).
    std::optional<std::string> Read(HWND dialog, int slot) const;

private:
    CBitmap skin_;
    GdiObject<HFONT> font_;
    int skinWidth_ = 0;
    int skinHeight_ = 0;
};

// The number that follows `prefix` in a status text ("Games: 3" after "Games: " is 3); nullopt
// unless the rest of the text is one to eighteen decimal digits.
std::optional<int64_t> NumberAfter(std::string_view text, std::string_view prefix);

// Reads a status line and the number after its prefix ("Games: ", "HiScore: ").
std::optional<int64_t> ReadStatusNumber(const StatusReader& reader, HWND dialog, int slot, std::string_view prefix);
