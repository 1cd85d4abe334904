// The status-line reader on a real skinned dialog: texts set through the dialog are painted by it
// and read back from the screen.
#include "tools/probe/status_reader_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

#include "app/settings.h"
#include "app/skin_dialog_win.h"
#include "app/skin_layout.h"
#include "res/resource.h"
#include "screen/mouse_win.h"
#include "tests/win/skin_test_resource.h"
#include "tests/win/test_window.h"

namespace {

// Client size of the dialog. OnInitDialog sizes the outer window to give exactly this client area,
// and the fold test expects a folded client height of kSkinHeight minus kFoldDistance.
constexpr int kSkinWidth = 227;
constexpr int kSkinHeight = 328;
constexpr POINT kDialogAt{300, 120};

// The skinned dialog at the main window's size, its buttons at their pixel places (clear of the
// status lines).
class ReaderDialog : public CSkinDialog {
public:
    ReaderDialog() : CSkinDialog(IDD_SKIN_TEST, IDB_SKIN, nullptr) {}

    BOOL OnInitDialog() override {
        CSkinDialog::OnInitDialog();
        // AdjustWindowRectEx adds the frame of the dialog's actual style and extended style to the
        // wanted client rectangle, so the outer size set next yields a 227 x 328 client area.
        // SWP_NOACTIVATE leaves the focus where it is.
        RECT outer{0, 0, kSkinWidth, kSkinHeight};
        ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, kDialogAt.x, kDialogAt.y, outer.right - outer.left, outer.bottom - outer.top,
                       SWP_NOACTIVATE);
        // Each of the four buttons becomes 100 x 30 at its client position; for example,
        // IDC_AUTOPLAY covers x 117..216 and y 236..265.
        const struct {
            int id, x, y;
        } places[] = {{IDC_SHOW_HINT, 12, 236}, {IDC_PLAY_HINT, 12, 267}, {IDC_AUTOPLAY, 117, 236}, {IDC_COLLAPSE, 116, 267}};
        for (const auto& place : places) ::MoveWindow(GetDlgItem(place.id), place.x, place.y, 100, 30, TRUE);
        return TRUE;
    }

    std::vector<UINT> clicks;
    // Counts WM_CLOSE messages. Each one is kept from CSkinDialog, so after the probe's close
    // request the test can still check the count and go on using the dialog.
    int closeRequests = 0;

protected:
    bool OnCommand(UINT id, UINT code, HWND control) override {
        // Only a BN_CLICKED sent by this dialog's own child with that id is recorded. Every other
        // command goes on to CSkinDialog.
        if (code == BN_CLICKED && control == GetDlgItem(id)) {
            clicks.push_back(id);
            return true;
        }
        return CSkinDialog::OnCommand(id, code, control);
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override {
        if (msg == WM_CLOSE) {
            ++closeRequests;
            return true;
        }
        return CSkinDialog::OnMessage(msg, wp, lp, result);
    }
};

// Runs tarvo_probe.exe with arguments: its exit code and what it printed, its console line ends
// (CR LF) as LF unless asked to keep them.
struct ProbeRun {
    // Starts at 0xFFFFFFFF so that a run whose pipe or process could not be made never looks like
    // exit 0, or like the probe's codes 1 and 2.
    DWORD exitCode = 0xFFFFFFFF;
    std::string output;
};

ProbeRun RunProbe(const std::string& args, bool keepCarriageReturns = false) {
    std::string exe = TARVO_PROBE_EXE;
    if (!exe.empty() && exe[0] == '/') exe = "Z:" + exe;  // the build tree, as Wine sees it
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ProbeRun run;
    // Both pipe ends come out inheritable; inheritance is then taken off the read end so the child
    // holds only the write end. If the pipe cannot be made, the run keeps its defaults.
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = nullptr;
    std::string command = "\"" + exe + "\" " + args;
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &process);
    ::CloseHandle(writeEnd);
    // The parent's write end was closed just before, so once the child exits, ReadFile fails or
    // returns 0 and the loop ends. The wait is capped at 10 seconds, and a child that is still
    // running reports STILL_ACTIVE.
    if (started) {
        char buffer[512];
        DWORD got = 0;
        while (::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) run.output.append(buffer, got);
        ::WaitForSingleObject(process.hProcess, 10000);
        ::GetExitCodeProcess(process.hProcess, &run.exitCode);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    ::CloseHandle(readEnd);
    // Every '\r' is removed, so "status4=\r\n" compares as "status4=\n". The settings test keeps
    // them so it can match the file text byte for byte.
    if (!keepCarriageReturns) run.output.erase(std::remove(run.output.begin(), run.output.end(), '\r'), run.output.end());
    return run;
}

// How much of a text its status line shows: the characters that fit whole, and whether one more is
// cut at the line's end. The face the system gives for Arial decides it (Wine without Arial draws
// DejaVu Sans, wider, and cuts the longer activity texts).
struct VisiblePart {
    std::string whole;
    bool cut = false;
};

// Measures growing prefixes of text in Arial at character height 13 against the width of the
// slot's line, taken from StatusLineRect for the current client size. It stops at the first prefix
// wider than the line: whole keeps the prefix before it, and cut tells whether part of the next
// character shows. Example: on a 200-pixel line, if 20 characters measure 195 and 21 measure 204,
// whole gets those 20 and cut is true. An empty text gives "" and false.
VisiblePart Visible(HWND dialog, int slot, const std::string& text) {
    RECT client;
    ::GetClientRect(dialog, &client);
    const SkinRect line = StatusLineRect(slot, client.right, client.bottom);
    HDC dc = ::GetDC(dialog);
    HFONT font = ::CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    HGDIOBJ old = ::SelectObject(dc, font);
    VisiblePart part;
    for (size_t n = 1; n <= text.size(); ++n) {
        SIZE before{}, after{};
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(n - 1), &before);
        ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(n), &after);
        // The overflowing character counts as cut only if the characters before it leave at least
        // one pixel free. If they fill the width exactly, none of it shows and cut stays false.
        if (after.cx > line.right - line.left) {
            part.cut = before.cx < line.right - line.left;
            break;
        }
        part.whole = text.substr(0, n);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(dialog, dc);
    return part;
}

// A read of a line showing `text`: the text itself where it fits, else the part that fits and at
// most one more character, whichever matches the few columns left of it.
void ExpectReads(HWND dialog, int slot, const std::optional<std::string>& read, const std::string& text) {
    ASSERT_TRUE(read.has_value()) << "slot " << slot << " showing \"" << text << '"';
    const VisiblePart visible = Visible(dialog, slot, text);
    // When the text does not fit, the read must start with the whole visible part and may be one
    // character longer only when that character is cut. With 20 whole characters and cut true,
    // reads of 20 or 21 characters pass; a shorter read fails the prefix check.
    if (visible.whole == text) {
        EXPECT_EQ(*read, text) << "slot " << slot;
        return;
    }
    EXPECT_EQ(read->substr(0, visible.whole.size()), visible.whole) << "slot " << slot;
    EXPECT_LE(read->size(), visible.whole.size() + (visible.cut ? 1 : 0)) << "slot " << slot << " read \"" << *read << '"';
}

class StatusReaderWin : public ::testing::Test {
protected:
    // The reader must be ready before the dialog is made. The dialog is shown without activation,
    // and the pointer is parked at (5, 5), off the dialog.
    void SetUp() override {
        ASSERT_TRUE(reader_.Ready());
        ASSERT_TRUE(dialog_.Create());
        ::ShowWindow(dialog_.m_hWnd, SW_SHOWNOACTIVATE);
        MoveMouseAbsolute(5, 5);
        Settle();
    }

    // The array reference makes every caller give all five texts. Each text must be accepted by
    // SetStatusText, and Settle runs once after the last.
    void Show(const std::string (&texts)[5]) {
        for (int slot = 0; slot < 5; ++slot) ASSERT_TRUE(dialog_.SetStatusText(slot, texts[slot].c_str(), TRUE));
        Settle();
    }

    StatusReader reader_;
    ReaderDialog dialog_;
};

// Every line is read after every row, so a line still showing the previous row's text fails,
// unless both rows hold the same text in that slot.
TEST_F(StatusReaderWin, ReadsBackEveryLineAsThePlayerSeesIt) {
    // Each row: the five lines shown at once (activity, play time, games, high score, tokens).
    const std::string rows[][5] = {
        {"Thinking...", "00:00:05", "Games: 0", "HiScore: 0", "Tokens: 12"},
        {"Playing...", "23:59:59", "Games: 137", "HiScore: 98765", ""},
        {"Monitoring game...", "00:01:07", "Games: 3", "HiScore: 1250", "Tokens: 0"},
        {"Game Not Found", "", "", "", ""},
        {"searching for game area", "10:20:30", "Games: 45", "HiScore: 4", "Tokens: 7"},
        {"Searching for game area", "09:08:07", "Games: 2", "HiScore: 123456", "Tokens: 8642"},
        {"", "", "", "", ""},
    };
    for (const auto& row : rows) {
        Show(row);
        for (int slot = 0; slot < 5; ++slot) ExpectReads(dialog_.m_hWnd, slot, reader_.Read(dialog_.m_hWnd, slot), row[slot]);
    }
}

// While folded, slots 0 and 1 still read, and a text set during the fold reads back. After the
// second ToggleFold, slot 2 shows the text set before the fold.
TEST_F(StatusReaderWin, ReadsTheFoldedWindowWhoseSkinComesFromALowerRow) {
    Show({"Monitoring game...", "00:01:07", "Games: 3", "HiScore: 1250", "Tokens: 5"});
    dialog_.ToggleFold(FALSE);
    Settle();
    RECT client;
    ::GetClientRect(dialog_.m_hWnd, &client);
    ASSERT_EQ(client.bottom, kSkinHeight - kFoldDistance);
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 0), "Monitoring game..."s);
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 1), "00:01:07"s);
    // Lines 2 to 4 lie above the folded client area: not on the screen.
    for (int slot = 2; slot < 5; ++slot) EXPECT_EQ(reader_.Read(dialog_.m_hWnd, slot), std::nullopt) << slot;
    ASSERT_TRUE(dialog_.SetStatusText(0, "Playing...", TRUE));
    Settle();
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 0), "Playing..."s);
    dialog_.ToggleFold(FALSE);
    Settle();
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 0), "Playing..."s);
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 2), "Games: 3"s);
}

// The ASSERT_LT checks that the text really overflows in the font the system gives. That way
// ExpectReads checks the visible-prefix branch rather than an exact match.
TEST_F(StatusReaderWin, ATextCutAtTheLineEndReadsAsWhatIsVisible) {
    const std::string full = "Games: 1234567890123456789012";
    Show({"", "", full, "", ""});
    ASSERT_LT(Visible(dialog_.m_hWnd, 2, full).whole.size(), full.size());
    ExpectReads(dialog_.m_hWnd, 2, reader_.Read(dialog_.m_hWnd, 2), full);
}

TEST_F(StatusReaderWin, NothingIsReadWhereTheLineIsNotShown) {
    Show({"Playing...", "00:00:05", "Games: 3", "HiScore: 1250", "Tokens: 5"});
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 5), std::nullopt);
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, -1), std::nullopt);
    EXPECT_EQ(reader_.Read(nullptr, 0), std::nullopt);
    {
        // Another window over the games and high-score lines: what it shows is no text of ours.
        RECT client;
        ::GetClientRect(dialog_.m_hWnd, &client);
        POINT at{0, client.bottom - 140};
        ::ClientToScreen(dialog_.m_hWnd, &at);
        // The cover is 18 pixels tall across the skin's width, starting 140 pixels above the
        // client bottom. It paints the very text slot 2 holds, yet slots 2 and 3 must read as
        // nothing, so matching glyphs in another window do not count.
        TestWindow cover(RECT{at.x, at.y, at.x + kSkinWidth, at.y + 18}, WS_POPUP | WS_VISIBLE, "TarvoReaderCover", "cover",
                         [](HDC dc, const RECT& r) {
                             ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
                             ::TextOutA(dc, 20, 2, "Games: 3", 8);
                         });
        ::SetWindowPos(cover.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        cover.Flush();
        Settle();
        EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 2), std::nullopt);
        EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 3), std::nullopt);
        EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 0), "Playing..."s);  // uncovered
    }
    // Once the cover's scope has ended, slot 2 reads again; hiding the dialog then makes it
    // unreadable.
    Settle();
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 2), "Games: 3"s);
    ::ShowWindow(dialog_.m_hWnd, SW_HIDE);
    EXPECT_EQ(reader_.Read(dialog_.m_hWnd, 2), std::nullopt);
}

TEST_F(StatusReaderWin, ReadsTheNumberAfterAPrefix) {
    Show({"Playing...", "00:00:05", "Games: 137", "HiScore: 98765", "Tokens: 12"});
    EXPECT_EQ(ReadStatusNumber(reader_, dialog_.m_hWnd, 2, "Games: "), 137);
    EXPECT_EQ(ReadStatusNumber(reader_, dialog_.m_hWnd, 3, "HiScore: "), 98765);
    EXPECT_EQ(ReadStatusNumber(reader_, dialog_.m_hWnd, 3, "Games: "), std::nullopt);
    EXPECT_EQ(ReadStatusNumber(reader_, dialog_.m_hWnd, 5, "Games: "), std::nullopt);
}

// With this title the dialog is taken as the program's window. After it is retitled at the end,
// the probe exits with 1 and prints no status line.
TEST_F(StatusReaderWin, TheProbePrintsTheLinesAndSizeAndPassesClicksAndClose) {
    ::SetWindowTextA(dialog_.m_hWnd, "Ravok Tarvo 3.7 - Pogo version");
    Show({"Playing...", "00:01:07", "Games: 3", "HiScore: 1250", ""});
    dialog_.SetPlaying(TRUE);
    Settle();
    RECT outer;
    ::GetWindowRect(dialog_.m_hWnd, &outer);
    const std::string size = std::to_string(outer.right - outer.left) + "x" + std::to_string(outer.bottom - outer.top);
    ProbeRun run = RunProbe("");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "status0=Playing...\nstatus1=00:01:07\nstatus2=Games: 3\nstatus3=HiScore: 1250\nstatus4=\nwindow=" +
                              size + "\nplaying=1\n");

    dialog_.SetPlaying(FALSE);
    Settle();
    EXPECT_NE(RunProbe("").output.find("playing=0\n"), std::string::npos);

    // Buttons by name, or by control id.
    for (const char* button : {"autoplay", "show-hint", "play-hint", "collapse", "1003"})
        EXPECT_EQ(RunProbe("--press "s + button).exitCode, 0u) << button;
    // Rejected names exit with 2 and add no click. "0", "1003x" and the empty name are refused,
    // although "1003" is accepted.
    for (const char* bad : {"stop", "0", "1003x", ""}) EXPECT_EQ(RunProbe("--press "s + bad).exitCode, 2u) << bad;
    EXPECT_EQ(RunProbe("--close").exitCode, 0u);
    Settle();
    // The five accepted presses arrive in order. The fifth, "1003", arrives as IDC_AUTOPLAY, so a
    // numeric press names the control id directly.
    EXPECT_EQ(dialog_.clicks, (std::vector<UINT>{IDC_AUTOPLAY, IDC_SHOW_HINT, IDC_PLAY_HINT, IDC_COLLAPSE, IDC_AUTOPLAY}));
    EXPECT_EQ(dialog_.closeRequests, 1);

    // Covered, a line reads as "?"; without the program's window the probe says so.
    ::SetWindowPos(dialog_.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    {
        RECT client;
        ::GetClientRect(dialog_.m_hWnd, &client);
        POINT at{0, client.bottom - 140};
        ::ClientToScreen(dialog_.m_hWnd, &at);
        // A 60 x 14 topmost popup over the left of slot 2 makes the probe print "?" for that line
        // instead of its text.
        TestWindow cover(RECT{at.x, at.y, at.x + 60, at.y + 14}, WS_POPUP | WS_VISIBLE, "TarvoProbeCover", "cover");
        ::SetWindowPos(cover.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        cover.Flush();
        Settle();
        EXPECT_NE(RunProbe("").output.find("status2=?\n"), std::string::npos);
    }
    ::SetWindowTextA(dialog_.m_hWnd, "Skin test");
    run = RunProbe("");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output.find("status"), std::string::npos);
}

// Carriage returns are kept, so the output must equal SettingsFileText exactly. Entries override
// defaults by name: "fruits" sets playForFruits, an empty value sets SoundFile to "", and PlayTime
// accepts -1.
TEST(Probe, PrintsTheSettingsFileWithTheGivenEntries) {
    ProbeRun run = RunProbe("--settings", true);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, SettingsFileText(DefaultSettingValues()));

    SettingValues values = DefaultSettingValues();
    values.playSpeed = 1, values.alwaysOnTop = 0, values.playTime = -1, values.soundFile = "", values.playForFruits = 1;
    run = RunProbe("--settings PlaySpeed=1 AlwaysOnTop=0 PlayTime=-1 SoundFile= fruits=1", true);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, SettingsFileText(values));

    // An unknown name, a malformed name, a missing '=', a non-number, an empty number and an
    // oversized number each exit with 2.
    for (const char* bad : {"Speed=1", "PlaySpeed:=1", "PlaySpeed", "PlaySpeed=fast", "PlaySpeed=", "PlaySpeed=99999999999"})
        EXPECT_EQ(RunProbe("--settings "s + bad).exitCode, 2u) << bad;
}

// NumberAfter needs the exact prefix, including its space, followed only by digits, at least one
// and at most 18 of them. Eighteen nines give a number and nineteen give none; a trailing space or
// a minus sign also gives none.
TEST(StatusNumber, OnlyDigitsAfterTheWholePrefixMakeANumber) {
    const struct {
        const char* text;
        const char* prefix;
        std::optional<int64_t> number;
    } cases[] = {
        {"Games: 0", "Games: ", 0},
        {"Games: 3", "Games: ", 3},
        {"HiScore: 98765", "HiScore: ", 98765},
        {"HiScore: 999999999999999999", "HiScore: ", 999999999999999999},
        {"HiScore: 9999999999999999999", "HiScore: ", std::nullopt},  // past 18 digits
        {"Games: ", "Games: ", std::nullopt},
        {"Games: 3 ", "Games: ", std::nullopt},
        {"Games: -3", "Games: ", std::nullopt},
        {"Games:3", "Games: ", std::nullopt},
        {"Tokens: 3", "Games: ", std::nullopt},
        {"", "Games: ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberAfter(c.text, c.prefix), c.number) << c.text;
}

}  // namespace
