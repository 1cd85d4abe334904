// The program itself, started as the user starts it, against the practice board as its own
// process: its status lines read from the screen, its buttons clicked, what it did read from the
// board's log. Nothing inside the program is reached but its settings file and its window.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/play_controller.h"
#include "app/tarvo_display.h"
#include "framework/gdi_win.h"
#include "game/engine.h"
#include "game/game_screen.h"
#include "game/game_screen_win.h"
#include "game/settings_values.h"
#include "res/resource.h"
#include "screen/match.h"
#include "screen/mouse_win.h"
#include "tests/process_state.h"
#include "tests/win/board_process.h"
#include "tests/win/dib.h"
#include "tests/win/files.h"
#include "tests/win/program_process.h"
#include "tests/win/test_window.h"

namespace {

// The program's window sits at the screen's top-left; the board goes to its right.
constexpr const char* kBoardPlace = "--pos 260,40 ";
// Games that end at a game-over screen after about 17 s: a fast chain too long to clear in time.
constexpr const char* kShortGames = "--balls 30 --creep 80 ";

// The tests' settings with the pace, the hints and the play-again rule a test needs.
SettingValues Settings(int speed, bool alwaysHint, bool alwaysPlayAgain, bool minimizeToTray = false) {
    SettingValues settings = TestSettings();
    settings.playSpeed = speed;
    settings.alwaysHint = alwaysHint;
    settings.alwaysPlayAgain = alwaysPlayAgain;
    settings.minimizeToTray = minimizeToTray;
    return settings;
}

// The span after which an autoplay decision would have come at PlaySpeed 2: one autoplay tick.
constexpr int kAutoPlayTickAtSpeed2 = static_cast<int>(2 * kSpeedTickMs);

// A number after "key": in a log line; -1 when it has none.
long Field(const std::string& line, const std::string& key) {
    const std::string marker = "\"" + key + "\":";
    const size_t at = line.find(marker);
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + marker.size(), nullptr, 10);
}

#define REQUIRE_PROGRAM() \
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start"

class ProgramE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests press the mouse button themselves; none may be left down.
        INPUT up{};
        up.type = INPUT_MOUSE;
        up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &up, sizeof up);
    }
    // A test that reads the board with a reader of its own sets process-wide values.
    void TearDown() override { ResetProcessState(); }

    // Waits until the program has found the game.
    static void ExpectMonitoring(const Program& program) {
        EXPECT_TRUE(program.WaitForStatus(0, "Monitoring game...", 20000))
            << "activity line: " << program.Status(0).value_or("(unreadable)");
    }
};

TEST_F(ProgramE2E, StartsWithNoGamesAndClosesPromptly) {
    REQUIRE_PROGRAM();
    Program program(Settings(5, false, false));
    ASSERT_NE(program.window(), nullptr);
    char title[64] = {};
    ::GetWindowTextA(program.window(), title, sizeof(title));
    EXPECT_STREQ(title, "Ravok Tarvo 3.7 - Pogo version");
    EXPECT_TRUE(program.WaitForStatus(2, "Games: 0")) << program.Status(2).value_or("(unreadable)");
    EXPECT_EQ(program.Status(3), "HiScore: 0");
    EXPECT_FALSE(program.Playing());
    const auto code = program.Close();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

TEST_F(ProgramE2E, FindsTheBoardAndLosesItWhenItCloses) {
    REQUIRE_PROGRAM();
    std::optional<Board> board;
    board.emplace(std::string(kBoardPlace), "e2e_find");
    Program program(Settings(2, true, true));
    ASSERT_NE(program.window(), nullptr);
    ExpectMonitoring(program);
    EXPECT_EQ(program.Status(2), "Games: 0");
    EXPECT_EQ(program.Status(3), "HiScore: 0");
    // Pressing AutoPlay with the game found starts it; pressing again stops it.
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    EXPECT_TRUE(WaitFor([&] { return program.Playing(); }));
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    EXPECT_TRUE(WaitFor([&] { return !program.Playing(); }));
    board.reset();
    EXPECT_TRUE(program.WaitForStatus(0, "Game Not Found", 10000)) << program.Status(0).value_or("(unreadable)");
    // Without a game AutoPlay does not start: the program has handled the press, and is not playing.
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    EXPECT_FALSE(program.Playing());
}

TEST_F(ProgramE2E, AutoPlaysWholeGamesAndCountsThemAsTheBoardLogsThem) {
    REQUIRE_PROGRAM();
    Board board(std::string(kBoardPlace) + kShortGames + "--seed 7", "e2e_games");
    Program program(Settings(1, true, true));
    ASSERT_NE(program.window(), nullptr);
    ExpectMonitoring(program);
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    ASSERT_TRUE(WaitFor([&] { return program.Playing(); }));
    // Three games ended, and the fourth one is under way. The program counts a game at every end
    // screen whose button goes on, game over or level clear (these games rarely clear).
    const auto gamesOver = [&] { return board.Lines("\"event\":\"game_over\""); };
    const bool played = WaitFor(
        [&] {
            const auto over = gamesOver();
            if (over.size() < 3) return false;
            const long lastGame = Field(over[2], "game");
            for (const std::string& line : board.Lines("\"screen\":\"play\""))
                if (Field(line, "game") > lastGame) return true;
            return false;
        },
        200000);
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    ASSERT_TRUE(played) << "game-over screens: " << gamesOver().size();
    EXPECT_TRUE(WaitFor([&] { return !program.Playing(); }));

    // The whole way from the first screen, unattended: every button of the way, shots, and play
    // again after each game over. (Whether a shot at this fast chain hits depends on how quickly
    // this machine reads and shoots; the aim is checked on a still board, below.)
    std::vector<std::string> captions;
    for (const std::string& line : board.Lines("\"hit\":\"button\"")) {
        const size_t at = line.find("\"caption\":\"");
        if (at != std::string::npos) captions.push_back(line.substr(at + 11, line.find('"', at + 11) - at - 11));
    }
    for (const char* caption : {"SKIP", "PLAY", "NEXT", "GOT IT", "START"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), caption), captions.end()) << caption;
    EXPECT_GE(std::count(captions.begin(), captions.end(), "PLAY AGAIN") +
                  std::count(captions.begin(), captions.end(), "NEXT LEVEL") +
                  std::count(captions.begin(), captions.end(), "AGAIN"),
              3);
    EXPECT_FALSE(board.Lines("\"hit\":\"shot\"").empty());

    // The status lines show what the board logged: the games ended, and the best of their scores.
    const auto over = gamesOver();
    long best = 0;
    for (const std::string& line : over) best = std::max(best, Field(line, "score"));
    EXPECT_TRUE(program.WaitForStatus(2, "Games: " + std::to_string(over.size()), 3000)) << program.Status(2).value_or("?");
    EXPECT_TRUE(program.WaitForStatus(3, "HiScore: " + std::to_string(best), 3000)) << program.Status(3).value_or("?");
}

// The top-left corner of the hint arrow in a picture, or nullopt: the arrow's own pixels (white is
// transparent) all match there.
std::optional<POINT> FindArrow(const Dib32& shown, const Dib32& arrow, int arrowW, int arrowH) {
    for (int y = 0; y + arrowH <= shown.height(); ++y)
        for (int x = 0; x + arrowW <= shown.width(); ++x) {
            bool all = true;
            for (int ay = 0; ay < arrowH && all; ++ay)
                for (int ax = 0; ax < arrowW && all; ++ax) {
                    const uint32_t a = arrow.At(ax, ay);
                    if ((a & 0xFFFFFF) == 0xFFFFFF) continue;
                    all = (shown.At(x + ax, y + ay) & 0xFFFFFF) == (a & 0xFFFFFF);
                }
            if (all) return POINT{x, y};
        }
    return std::nullopt;
}

TEST_F(ProgramE2E, ShowHintPutsTheArrowAtTheEnginesTargetAndPlayHintShootsThere) {
    REQUIRE_PROGRAM();
    // A still board: the program and this test read the same picture. The mouse stays off the stage
    // (the shooter aims at it there): where SyncInput clicks.
    Board board(std::string(kBoardPlace) + "--screen play --freeze --seed 3", "e2e_hint");
    Program program(Settings(2, false, true));
    ASSERT_NE(program.window(), nullptr);
    ExpectMonitoring(program);
    ASSERT_TRUE(board.WaitForLog("\"event\":\"chain_still\"", 1, 20000));
    ASSERT_TRUE(board.SyncInput());

    // Where the engine aims on this board, from this test's own reading of the still picture: two
    // readings in a row that agree (the board's last steps may reach the screen a moment after its
    // log says the chain stopped).
    MainWindow = program.window();
    PlayForFruits = 0;
    PlayForGapShots = 0;
    GameScreen reader;
    const auto sameReading = [](const std::vector<Point>& a, const std::vector<Point>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](Point p, Point q) { return PointEqual(p, q); });
    };
    std::vector<Point> lastSame, lastOther;
    Point lastShooter{-1, -1};
    ASSERT_TRUE(WaitFor(
        [&] {
            reader.ReadScreen();
            const bool still = InGame && !SameColourPixels.empty() && sameReading(SameColourPixels, lastSame) &&
                               sameReading(OtherColourPixels, lastOther) && PointEqual(ShooterPoint, lastShooter);
            lastSame = SameColourPixels;
            lastOther = OtherColourPixels;
            lastShooter = ShooterPoint;
            return still;
        },
        10000))
        << "InGame " << int{InGame} << ", " << SameColourPixels.size() << " pixels of the colour to shoot";
    const Point target = Engine::FindBestTarget(EngineLists{SameColourPixels, OtherColourPixels, ShooterPoint});
    ASSERT_TRUE(IsValidPoint(target));
    const Point scaled = ScaleToMiniature(target, BoardImageRect);
    const POINT expected{scaled.x - kHintPictureOffset, scaled.y - kHintPictureOffset};

    CBitmap arrowBitmap;
    ASSERT_TRUE(arrowBitmap.LoadBitmap(IDB_HINT_ARROW));
    BITMAP info{};
    ::GetObjectA(arrowBitmap.GetSafeHandle(), sizeof info, &info);
    const auto arrow = CopyOf(arrowBitmap, info.bmWidth, info.bmHeight);

    ASSERT_TRUE(program.Press(IDC_SHOW_HINT));
    // With AlwaysHint off the arrow shows until the next reading repaints the miniature.
    HWND display = program.control(IDC_BOARD_DISPLAY);
    std::optional<POINT> found;
    WaitFor(
        [&] {
            RECT r{};
            ::GetWindowRect(display, &r);
            found = FindArrow(*ScreenPixels(r), *arrow, info.bmWidth, info.bmHeight);
            return found.has_value();
        },
        5000);
    ASSERT_TRUE(found.has_value()) << "no hint arrow on the miniature";
    EXPECT_NEAR(found->x, expected.x, 1);
    EXPECT_NEAR(found->y, expected.y, 1);
    // Show Hint clicks nothing: none had reached the board once it has handled all input so far.
    ASSERT_TRUE(board.SyncInput());
    EXPECT_TRUE(board.Clicks().empty());

    // Play Hint shoots once, at that target; on the still board the ball lands in the chain there.
    ASSERT_TRUE(program.Press(IDC_PLAY_HINT));
    ASSERT_TRUE(board.WaitForLog("\"event\":\"shot\"", 1, 20000));
    const std::string shot = board.Lines("\"hit\":\"shot\"").front();
    EXPECT_NEAR(Field(shot, "window_x"), target.x, 3) << shot;
    EXPECT_NEAR(Field(shot, "window_y"), target.y, 3) << shot;
    const std::string landed = board.Lines("\"event\":\"shot\"").front();
    EXPECT_NE(landed.find("\"landed\":true"), std::string::npos) << landed;
}

TEST_F(ProgramE2E, PlayHintMakesOneDecisionAndStops) {
    REQUIRE_PROGRAM();
    Board board(std::string(kBoardPlace) + "--seed 2", "e2e_playhint");
    Program program(Settings(2, true, true));
    ASSERT_NE(program.window(), nullptr);
    ExpectMonitoring(program);
    ASSERT_TRUE(program.Press(IDC_PLAY_HINT));
    ASSERT_TRUE(board.WaitForLog("\"hit\":\"button\"", 1, 10000));
    EXPECT_TRUE(WaitFor([&] { return !program.Playing(); }));
    // No second decision: none came by the next autoplay tick, and the board has handled every click
    // the program sent.
    LetPass(kAutoPlayTickAtSpeed2);
    ASSERT_TRUE(board.SyncInput());
    const auto clicks = board.Clicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NE(clicks[0].find("\"caption\":\"SKIP\""), std::string::npos) << clicks[0];
    EXPECT_FALSE(program.Playing());
}

TEST_F(ProgramE2E, HoldingTheButtonStillStopsAutoplay) {
    REQUIRE_PROGRAM();
    Board board(std::string(kBoardPlace) + "--screen play --freeze --seed 5", "e2e_hold");
    Program program(Settings(2, true, true));
    ASSERT_NE(program.window(), nullptr);
    ExpectMonitoring(program);
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    ASSERT_TRUE(board.WaitForLog("\"hit\":\"shot\"", 1, 20000));
    ASSERT_TRUE(program.Playing());
    // Pressed and held still on an empty part of the screen.
    MoveMouseAbsolute(1240, 980);
    SendLeftButton(true);
    const bool stopped = WaitFor([&] { return !program.Playing(); }, 8000);
    SendLeftButton(false);
    ASSERT_TRUE(stopped);
    // Nothing was shot after it: once the board has handled every click the program sent, the count
    // holds over the span in which the next autoplay decision would have come.
    ASSERT_TRUE(board.SyncInput());
    const size_t shots = board.Lines("\"hit\":\"shot\"").size();
    LetPass(kAutoPlayTickAtSpeed2);
    ASSERT_TRUE(board.SyncInput());
    EXPECT_EQ(board.Lines("\"hit\":\"shot\"").size(), shots);
}

TEST_F(ProgramE2E, ClosingTheBoardStopsAutoplay) {
    REQUIRE_PROGRAM();
    std::optional<Board> board;
    board.emplace(std::string(kBoardPlace) + "--screen play --freeze --seed 6", "e2e_close");
    Program program(Settings(2, true, true));
    ASSERT_NE(program.window(), nullptr);
    ExpectMonitoring(program);
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    ASSERT_TRUE(board->WaitForLog("\"hit\":\"shot\"", 1, 20000));
    board.reset();
    EXPECT_TRUE(WaitFor([&] { return !program.Playing(); }, 8000));
    EXPECT_TRUE(program.WaitForStatus(0, "Game Not Found", 8000)) << program.Status(0).value_or("(unreadable)");
}

TEST_F(ProgramE2E, WithoutAlwaysPlayAgainAutoplayStopsAtTheGameOverScreen) {
    REQUIRE_PROGRAM();
    Board board(std::string(kBoardPlace) + kShortGames + "--screen play --seed 8", "e2e_noagain");
    Program program(Settings(2, true, false));
    ASSERT_NE(program.window(), nullptr);
    ExpectMonitoring(program);
    ASSERT_TRUE(program.Press(IDC_AUTOPLAY));
    ASSERT_TRUE(WaitFor([&] { return program.Playing(); }));
    ASSERT_TRUE(board.WaitForLog("\"screen\":\"game_over\"", 1, 60000));
    EXPECT_TRUE(WaitFor([&] { return !program.Playing(); }, 8000));
    // It stops on reading the screen, before any click on it: once the board has handled every
    // click the program sent, PLAY AGAIN was not pressed.
    ASSERT_TRUE(board.SyncInput());
    EXPECT_TRUE(board.Lines("\"caption\":\"PLAY AGAIN\"").empty());
    EXPECT_TRUE(program.WaitForStatus(2, "Games: 1", 3000)) << program.Status(2).value_or("(unreadable)");
}

// The screen's resolution for programs started from now on, as the system's control panel sets it.
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi) {
        ::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                          nullptr);
        DWORD size = sizeof old_;
        had_ = ::RegQueryValueExA(key_, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
        ::RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }
    ~ScreenDpi() {
        if (had_)
            ::RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof old_);
        else
            ::RegDeleteValueA(key_, "LogPixels");
        ::RegCloseKey(key_);
    }

private:
    HKEY key_ = nullptr;
    DWORD old_ = 0;
    bool had_ = false;
};

SIZE OuterSize(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

TEST_F(ProgramE2E, WindowKeepsItsSizeAt96DpiAndGrowsAt120) {
    REQUIRE_PROGRAM();
    SIZE at96{};
    {
        ScreenDpi dpi(96);
        Program program(Settings(5, false, false));
        ASSERT_NE(program.window(), nullptr);
        RECT client{};
        ::GetClientRect(program.window(), &client);
        // The skin's size: 151 x 202 dialog units of 8-point MS Sans Serif.
        EXPECT_EQ(client.right, 227);
        EXPECT_EQ(client.bottom, 328);
        at96 = OuterSize(program.window());
    }
    ScreenDpi dpi(120);
    Program program(Settings(5, false, false));
    ASSERT_NE(program.window(), nullptr);
    const SIZE at120 = OuterSize(program.window());
    EXPECT_EQ(at120.cx, 233);
    EXPECT_EQ(at120.cy, 387);
    EXPECT_NE(at120.cy, at96.cy);
}

TEST_F(ProgramE2E, MinimisingHidesToTheTrayOnlyWhenAsked) {
    REQUIRE_PROGRAM();
    for (bool toTray : {false, true}) {
        SCOPED_TRACE(toTray ? "MinimizeToTray on" : "MinimizeToTray off");
        Program program(Settings(5, false, false, toTray));
        ASSERT_NE(program.window(), nullptr);
        ::PostMessageA(program.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(WaitFor([&] { return ::IsIconic(program.window()) != FALSE; }, 3000));
        if (toTray) {
            EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(program.window()); }, 3000));
        } else {
            // The tray's hiding comes from a timer set with the minimise, kTrayHideMs later; without
            // the setting there is none, and twice that span on the window still shows.
            LetPass(2 * static_cast<int>(kTrayHideMs));
            ASSERT_TRUE(program.RoundTrip());
            EXPECT_TRUE(::IsWindowVisible(program.window()));
        }
    }
}

// A short WAV file: 0.1 s of silence, 8 kHz, 8-bit mono.
std::string SilentWav() {
    const auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    const uint32_t samples = 800;
    return "RIFF" + le(36 + samples, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
           le(1, 2) + le(8, 2) + "data" + le(samples, 4) + std::string(samples, '\x80');
}

// A file's last-access time (0 when it cannot be read), and setting it alone.
uint64_t LastAccess(const std::string& path) {
    HANDLE file = ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    FILETIME access{};
    const BOOL got = ::GetFileTime(file, nullptr, &access, nullptr);
    ::CloseHandle(file);
    return got ? (uint64_t{access.dwHighDateTime} << 32) | access.dwLowDateTime : 0;
}
bool SetLastAccess(const std::string& path, uint64_t time) {
    HANDLE file = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const FILETIME access{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    const BOOL set = ::SetFileTime(file, nullptr, &access, nullptr);
    ::CloseHandle(file);
    return set != FALSE;
}

// 1 January 2001, as a file time.
constexpr uint64_t kLongAgo = 126227808000000000ull;

// Whether reading a file in the folder moves its last-access time on (file systems may not record
// reads: Windows by default, a Linux mount with noatime).
bool ReadsAreRecorded(const std::string& folder) {
    const std::string probe = folder + "\\read_probe.bin";
    if (!WriteFileText(probe, "x") || !SetLastAccess(probe, kLongAgo)) return false;
    const bool read = ReadFileText(probe) == "x";
    const bool recorded = read && LastAccess(probe) > kLongAgo;
    ::DeleteFileA(probe.c_str());
    return recorded;
}

TEST_F(ProgramE2E, StartsOnTopAndPlaysItsSoundWithoutWaitingForIt) {
    REQUIRE_PROGRAM();
    SettingValues settings = TestSettings();
    settings.alwaysOnTop = 1;
    settings.playSoundOnStart = 1;
    settings.soundFile = "start.wav";  // beside the program
    std::string sound;
    bool readsRecorded = false;
    Program program(settings, [&](const std::string& folder) {
        sound = folder + "\\start.wav";
        readsRecorded = ReadsAreRecorded(folder);
        if (!WriteFileText(sound, SilentWav()) || !SetLastAccess(sound, kLongAgo)) sound.clear();
    });
    ASSERT_FALSE(sound.empty()) << "the sound file could not be made";
    ASSERT_NE(program.window(), nullptr);
    EXPECT_NE(::GetWindowLongA(program.window(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // The sound plays on its own: the window takes messages and shows its status lines meanwhile.
    EXPECT_TRUE(program.RoundTrip());
    EXPECT_TRUE(program.WaitForStatus(2, "Games: 0")) << program.Status(2).value_or("(unreadable)");
    // The sound was asked for: its file has been read. (Wine has no sound device here, so that is all
    // a test sees of it.)
    if (readsRecorded)
        EXPECT_TRUE(WaitFor([&] { return LastAccess(sound) > kLongAgo; }, 10000)) << "the sound file was never read";
    else
        std::printf("(this file system does not record reads: whether the sound file was read is not checked)\n");
}

}  // namespace
