// tarvo_read_bench: the time of one reading of the game (GameScreen::ReadScreen) against the
// practice board running as its own process, as the program reads it: a window snapshot made into
// an image once, the element detectors, the shot colour and the pixel lists on that image, the
// miniature board's pictures. Windows only (it reads a real window); run it under the build's
// wine.sh:
//   tarvo_read_bench [--reps N] [--warmup N] [--size WxH] [--no-parts]
// Cases:
//   BM_ReadScreen_Play        the game already found, a still play screen (--screen play --freeze)
//   BM_ReadScreen_PlayFruits  the same with fruit play on, so the marker and gem detectors run too
//   BM_ReadScreen_First       the first reading of a fresh GameScreen with the finder's process-wide
//                             values as at start-up: the anchor search starts at its first region
//   BM_FindGame_Cold          the readings from that start until the game is found, together
// Then, unless --no-parts, the play reading taken apart: the same steps in the same order, each
// timed on its own, the finder's inner steps timed as separate calls, and the building blocks the
// steps repeat (window-system work apart from the portable pixel work).
// Each case: warm-up runs, then N timed runs; min, median, mean and max in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "game/game_screen_win.h"
#include "game/settings_values.h"
#include "screen/capture_win.h"
#include "screen/colour.h"
#include "screen/crop.h"
#include "screen/geometry_win.h"
#include "screen/lit_pixels.h"
#include "screen/match.h"
#include "screen/mouse_win.h"
#include "screen/ximage_win.h"
#include "tests/process_state.h"
#include "tests/win/board_process.h"

namespace {

double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / ticksPerMs;
}

double TimeMs(const std::function<void()>& work) {
    const double start = NowMs();
    work();
    return NowMs() - start;
}

void PrintHeader(const char* first) {
    std::printf("%-34s %6s %9s %9s %9s %9s\n", first, "runs", "min ms", "median ms", "mean ms", "max ms");
}

void Report(const std::string& name, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(n);
    std::printf("%-34s %6zu %9.3f %9.3f %9.3f %9.3f\n", name.c_str(), n, ms.front(), median, mean, ms.back());
}

// Readings until the game is found; the count, or -1 when it is not found in `tries`.
int ReadUntilFound(GameScreen& screen, int tries = 12) {
    for (int i = 1; i <= tries; ++i) {
        screen.ReadScreen();
        if (GameFound) return i;
    }
    return -1;
}

void PrintReading(const StateString& state) {
    std::printf("  reading: state %s, in game %d, shooter (%d,%d), colour %d, pixels %zu same + %zu other, board %dx%d\n",
                state.c_str(), InGame, ShooterPoint.x, ShooterPoint.y, CurrentBallColour, SameColourPixels.size(),
                OtherColourPixels.size(), BoardArea.right - BoardArea.left + 1, BoardArea.bottom - BoardArea.top + 1);
}

// Repeated play readings of an already found game.
std::vector<double> PlayReadings(GameScreen& screen, int warmup, int reps) {
    for (int i = 0; i < warmup; ++i) screen.ReadScreen();
    std::vector<double> ms;
    for (int i = 0; i < reps; ++i) ms.push_back(TimeMs([&] { screen.ReadScreen(); }));
    return ms;
}

// One play reading in the reader's own order, each step timed apart (the name of each step is the
// reader's function), added to parts.
void TimeReadingParts(GameScreen& screen, std::map<std::string, std::vector<double>>& parts) {
    StateString state = BlankStateString;
    auto step = [&](const char* name, const std::function<void()>& work) { parts[name].push_back(TimeMs(work)); };
    step("FindGame", [&] { screen.FindGame(); });
    step("DetectElement13", [&] { state[13] = screen.DetectElement13(); });
    step("DetectElement14", [&] { state[14] = screen.DetectElement14(); });
    step("DetectElement15", [&] { state[15] = screen.DetectElement15(); });
    step("DetectElement16", [&] { state[16] = screen.DetectElement16(); });
    step("DetectElement17", [&] { state[17] = screen.DetectElement17(); });
    int32_t colour = 0;
    step("GetShotColour", [&] { colour = screen.GetShotColour(); });
    step("CollectColourPixels", [&] { screen.CollectColourPixels(colour, &SameColourPixels); });
    step("UpdateBoardImage", [&] { screen.UpdateBoardImage(BoardArea); });
    step("CaptureElementImages", [&] { screen.CaptureElementImages(state); });
}

// The finder's inner steps as separate calls on the found game (the snapshot is renewed, the rest
// searches it): what FindGame spends its time on.
void TimeFinderParts(GameScreen& screen, std::map<std::string, std::vector<double>>& parts) {
    auto step = [&](const char* name, const std::function<void()>& work) { parts[name].push_back(TimeMs(work)); };
    HWND window = screen.GameWindow;
    step("  FindGameWindow", [&] { screen.FindGameWindow(); });
    step("  SnapshotWindow", [&] { SnapshotWindow(window, &WindowSnapshot); });
    step("  CxImage of the whole snapshot", [&] { CreateFromHBITMAP(screen.SnapshotImage, WindowSnapshot); });
    step("  FindGameInSnapshot", [&] { screen.FindGameInSnapshot(); });
    const Point s = ShooterPoint;
    step("  FindBallColour (in GetShotColour)", [&] { screen.FindBallColour({s.x - 30, s.y - 30, s.x + 30, s.y + 30}); });
}

// The building blocks the steps repeat, on the pictures of a play reading: cuts of the snapshot
// image and the portable pixel work on them, and the window-system bitmaps of the miniature board.
void TimeBuildingBlocks(const GameScreen& screen, std::map<std::string, std::vector<double>>& parts) {
    auto step = [&](const char* name, const std::function<void()>& work) { parts[name].push_back(TimeMs(work)); };
    const Point s = ShooterPoint;
    const Rect ball{s.x - 30, s.y - 30, s.x + 30, s.y + 30};
    CxImage area, boardImage;
    step("  crop 61x61 from the snapshot image", [&] { CropImage(screen.SnapshotImage, ball, &area); });
    const CxImage* templ = screen.Templates(BallTemplateOrder[0].resourceId);
    Point at;
    step("  MatchImage, a ball template, 61x61", [&] { MatchImage(area, *templ, 65, &at); });
    step("  crop the board from the snapshot image", [&] { CropImage(screen.SnapshotImage, BoardArea, &boardImage); });
    step("  MaskColourInImage, the board", [&] { MaskColourInImage(boardImage, BallColourTable[1], CxRgb(0, 0, 0), 15); });
    std::vector<Point> lit;
    step("  CollectLitPixels, the board", [&] {
        lit.clear();
        CollectLitPixels(boardImage, {BoardArea.left, BoardArea.top}, &lit);
    });
    HBITMAP bitmap = nullptr;
    step("  MakeBitmap of the board", [&] { bitmap = MakeBitmap(boardImage, nullptr); });
    ::DeleteObject(bitmap);
    step("  GetDC(screen) + ReleaseDC", [] { ::ReleaseDC(nullptr, ::GetDC(nullptr)); });
}

int Usage() {
    std::fprintf(stderr, "usage: tarvo_read_bench [--reps N] [--warmup N] [--size WxH] [--no-parts]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 200, warmup = 20;
    std::string size = "1024x768";
    bool parts = true;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--reps") == 0 && hasValue)
            reps = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--warmup") == 0 && hasValue)
            warmup = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && hasValue)
            size = argv[++i];
        else if (std::strcmp(argv[i], "--no-parts") == 0)
            parts = false;
        else
            return Usage();
    }
    if (reps <= 0 || warmup < 0) return Usage();

    Board board("--screen play --freeze --pos 40,40 --size " + size, "read_bench");
    if (!board.window()) {
        std::fprintf(stderr, "the practice board did not start\n");
        return 1;
    }
    // Let the chain roll in and stop.
    WaitPumping(3000);
    const RECT outer = board.Outer();
    std::printf("practice board %ldx%ld, play screen, frozen; %d warm-up and %d timed runs per case\n\n",
                static_cast<long>(outer.right - outer.left), static_cast<long>(outer.bottom - outer.top), warmup, reps);

    std::vector<double> play, fruits, first, cold;
    int readingsToFind = 0;
    StateString playState, fruitState;
    {
        ResetProcessState();
        GameScreen screen;
        if (ReadUntilFound(screen) < 0) {
            std::fprintf(stderr, "the reader did not find the game\n");
            return 1;
        }
        play = PlayReadings(screen, warmup, reps);
        playState = screen.ReadScreen();
        PlayForFruits = 1;
        fruits = PlayReadings(screen, warmup, reps);
        fruitState = screen.ReadScreen();
        PlayForFruits = kDefaultPlayForFruits;
    }
    for (int i = 0; i < warmup + reps; ++i) {
        ResetProcessState();
        GameScreen screen;
        const double once = TimeMs([&] { screen.ReadScreen(); });
        ResetProcessState();
        GameScreen again;
        int found = 0;
        const double all = TimeMs([&] { found = ReadUntilFound(again); });
        if (i < warmup) continue;
        first.push_back(once);
        cold.push_back(all);
        readingsToFind = found;
    }

    PrintHeader("case");
    Report("BM_ReadScreen_Play", play);
    Report("BM_ReadScreen_PlayFruits", fruits);
    Report("BM_ReadScreen_First", first);
    Report("BM_FindGame_Cold", cold);
    std::printf("\n  play reading: ");
    std::printf("state %s\n", playState.c_str());
    std::printf("  with fruits:  state %s\n", fruitState.c_str());
    std::printf("  from a cold start the game is found at reading %d\n", readingsToFind);

    if (!parts) return 0;
    std::map<std::string, std::vector<double>> timed;
    ResetProcessState();
    GameScreen screen;
    ReadUntilFound(screen);
    std::map<std::string, std::vector<double>> discard;
    for (int i = 0; i < warmup + reps; ++i) {
        std::map<std::string, std::vector<double>>& into = i < warmup ? discard : timed;
        TimeReadingParts(screen, into);
        TimeFinderParts(screen, into);
        TimeBuildingBlocks(screen, into);
    }
    std::printf("\n");
    PrintHeader("part of the play reading");
    const char* order[] = {"FindGame",
                           "  FindGameWindow",
                           "  SnapshotWindow",
                           "  CxImage of the whole snapshot",
                           "  FindGameInSnapshot",
                           "DetectElement13",
                           "DetectElement14",
                           "DetectElement15",
                           "DetectElement16",
                           "DetectElement17",
                           "GetShotColour",
                           "  FindBallColour (in GetShotColour)",
                           "CollectColourPixels",
                           "UpdateBoardImage",
                           "CaptureElementImages",
                           "building blocks",
                           "  crop 61x61 from the snapshot image",
                           "  MatchImage, a ball template, 61x61",
                           "  crop the board from the snapshot image",
                           "  MaskColourInImage, the board",
                           "  CollectLitPixels, the board",
                           "  MakeBitmap of the board",
                           "  GetDC(screen) + ReleaseDC"};
    for (const char* name : order) {
        if (timed.count(name))
            Report(name, timed[name]);
        else
            std::printf("%s\n", name);
    }
    PrintReading(screen.ReadScreen());
    return 0;
}
