// Writes the game's reference bitmaps and the resource script that numbers them:
//   make_references RESDIR            -> RESDIR/ref/NNN.bmp and RESDIR/reference.rc
//   make_references --preview DIR     -> DIR/<screen>.bmp, one picture of each screen
// Deterministic: the same sources give the same bytes.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/board/art.h"
#include "tools/board/bmpio.h"
#include "tools/board/browser.h"
#include "tools/board/game.h"
#include "tools/board/references.h"

using namespace practice;

namespace {

// Renders each reference in table order and writes it as ref/ID.bmp under RESDIR. It also adds a
// line to the script that gives each bitmap's id its file, named with a "res/" prefix. It returns
// 0 on success and 1 at the first failure.
int WriteReferences(const std::string& resDir) {
    std::string rc =
        "// The reference bitmaps of the game's screens, numbered as the reader loads them.\n"
        "// Made by tools/board/make_references; edit the art there, not these files. Paths are relative\n"
        "// to the repository's root, which the build puts on the resource compiler's include path.\n";
    for (const ReferenceEntry& entry : References()) {
        const std::string name = "ref/" + std::to_string(entry.id) + ".bmp";
        const Canvas picture = MakeReference(entry);
        // A rendered size that differs from the entry's declared size stops the run here. Bitmaps
        // of earlier entries stay on disk, and the script is not written; this also catches a ball
        // id with no template, whose canvas comes back empty.
        if (picture.Width() != entry.width || picture.Height() != entry.height) {
            std::fprintf(stderr, "reference %d has size %dx%d, wanted %dx%d\n", entry.id, picture.Width(), picture.Height(),
                         entry.width, entry.height);
            return 1;
        }
        if (!WriteBmpFile(resDir + "/" + name, picture)) {
            std::fprintf(stderr, "cannot write %s/%s\n", resDir.c_str(), name.c_str());
            return 1;
        }
        rc += std::to_string(entry.id) + " BITMAP \"res/" + name + "\"\n";
    }
    // The script is written only after every bitmap has succeeded. Binary mode keeps the newlines
    // as they are, so the bytes come out the same on every platform.
    FILE* f = std::fopen((resDir + "/reference.rc").c_str(), "wb");
    if (!f) return 1;
    std::fputs(rc.c_str(), f);
    // Write errors held in the stream's buffer can surface only when it closes, so fclose's result
    // decides the exit code.
    return std::fclose(f) == 0 ? 0 : 1;
}

// Writes one picture of each screen, then three games in progress, one per level, plus a browser
// window around the level-2 game. It returns 1 at the first file it cannot write.
int WritePreviews(const std::string& dir) {
    for (int i = 0; i < kScreenCount; ++i) {
        StageView v;
        v.screen = static_cast<Screen>(i);
        // Each end screen gets the level its art belongs to: GameOverFruit gets 2, GameOverGems
        // and RoundClear get 3, and every other screen gets 1.
        v.level =
            v.screen == Screen::GameOverFruit ? 2 : (v.screen == Screen::GameOverGems || v.screen == Screen::RoundClear ? 3 : 1);
        v.score = 12345;
        Canvas stage;
        RenderStage(v, stage);
        if (!WriteBmpFile(dir + "/" + ScreenName(v.screen) + ".bmp", stage)) return 1;
    }
    // A game in progress on each level kind, and the whole browser window around one of them.
    for (int level = 1; level <= 3; ++level) {
        // Seed 7 and a start on the play screen; balls and creep stay 0, so each level uses its
        // own number and speed.
        Game game({7, Screen::Play, level});
        for (int i = 0; i < 400; ++i) {
            game.Step();
            // At 20 ms a step, the 400 steps cover 8 seconds with a click once a second; i = 49
            // clicks (174, 140) and i = 99 clicks (199, 140).
            if (i % 50 == 49) game.Click({150 + i / 2, 140});
        }
        // The mouse is set after the last step so that the pictures show the shooter aimed at it.
        game.SetMouse(Point{420, 150});
        Canvas stage;
        RenderStage(game.View(), stage);
        if (!WriteBmpFile(dir + "/game_level" + std::to_string(level) + ".bmp", stage)) return 1;
        if (level == 2) {
            BrowserView browser(BrowserKind::Chrome, 850, 560);
            Canvas window;
            browser.Render(stage, window);
            if (!WriteBmpFile(dir + "/window.bmp", window)) return 1;
        }
    }
    return 0;
}

}  // namespace

// Any argument count other than 2, apart from the three-argument --preview form, prints the usage
// and exits with 2.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--preview") == 0) return WritePreviews(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_references RESDIR | --preview DIR\n");
        return 2;
    }
    return WriteReferences(argv[1]);
}
