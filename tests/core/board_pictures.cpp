/*
 * Bridges the practice board's pictures to the game reader. CopyToImage turns a region of a
 * Canvas, stored top row first, into a bottom-up 24-bit image buffer. Reference bitmaps are read
 * once into a static cache, and FindReference and CountColour crop a region before calling the
 * shared matching and counting code. PictureReader points GameScreen's template source at that
 * cache and gives it window pictures as snapshots, and ReadingOf gathers the values a reading
 * leaves into one Reading.
 */
#include "tests/core/board_pictures.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "game/settings_values.h"
#include "screen/colour.h"
#include "screen/match.h"
#include "tests/process_state.h"
#include "tools/board/bmpio.h"

namespace practice_test {

using practice::Canvas;

void CopyToImage(const Canvas& picture, Rect r, CxImage& out) {
    // Clipping can leave nothing, e.g. r.left = 900 on an 800-wide picture makes w negative; the
    // output is then destroyed, so it reads as invalid.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, picture.Width() - 1);
    r.bottom = std::min(r.bottom, picture.Height() - 1);
    const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
    if (w <= 0 || h <= 0) {
        out.Destroy();
        return;
    }
    // Canvas row r.top + y lands in image row h - 1 - y: with h = 2 the picture's top row becomes
    // image row 1.
    out.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24, 0);
    // Both hold blue, green, red per pixel; only the row order differs.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.GetBits(static_cast<uint32_t>(h - 1 - y)),
                    picture.Bytes() + static_cast<size_t>(r.top + y) * picture.Stride() + 3 * r.left, static_cast<size_t>(w) * 3);
}

void CopyToImage(const Canvas& picture, CxImage& out) {
    CopyToImage(picture, WholeOf(picture), out);
}

std::string SourcePath(const std::string& relative) {
    return std::string(TARVO_SOURCE_DIR) + "/" + relative;
}

const CxImage* ReferenceImage(uint16_t id) {
    static std::map<uint16_t, std::unique_ptr<CxImage>> cache;
    // The entry is made on first use; a file that fails to read leaves an empty image in it, so
    // later calls return null without reading again.
    std::unique_ptr<CxImage>& image = cache[id];
    if (!image) {
        image = std::make_unique<CxImage>();
        const std::optional<Canvas> c = practice::ReadBmpFile(SourcePath("res/ref/" + std::to_string(id) + ".bmp"));
        if (c) CopyToImage(*c, *image);
    }
    return image->IsValid() ? image.get() : nullptr;
}

bool FindReference(const Canvas& picture, int id, Rect r, int tolerance, Point* centre, int percent) {
    const CxImage* templ = ReferenceImage(static_cast<uint16_t>(id));
    if (!templ) return false;
    CxImage area;
    CopyToImage(picture, r, area);
    Point found{};
    // A negative percent selects the plain match; otherwise percent is passed to the tolerant one.
    const bool matched =
        percent < 0 ? MatchImage(area, *templ, tolerance, &found) : MatchImageTolerant(area, *templ, tolerance, percent, &found);
    // The match reports a point inside the cropped area; adding the clipped top-left corner moves
    // it to picture coordinates.
    if (!matched) return false;
    *centre = {found.x + std::max(r.left, 0), found.y + std::max(r.top, 0)};
    return true;
}

uint32_t CountColour(const Canvas& picture, CxColorRef colour, Rect r, int tolerance) {
    CxImage area;
    CopyToImage(picture, r, area);
    return CountColourInImage(area, colour, tolerance);
}

PictureReader::PictureReader() {
    ResetProcessState();
    PlayForFruits = 1;
    // The last template asked for when a search succeeds is the anchor it found: the search tries
    // them in order and stops at the first.
    screen.Templates = [this](uint16_t id) {
        lastTemplate_ = id;
        return ReferenceImage(id);
    };
}

void PictureReader::Show(const Canvas& window) {
    CopyToImage(window, screen.SnapshotImage);
    GameWindowRect = {0, 0, window.Width(), window.Height()};
    // A change of size forgets the found game, so the next read searches again.
    if (!RectEqual(GameWindowRect, PreviousGameWindowRect)) GameFound = 0;
    PreviousGameWindowRect = GameWindowRect;
}

StateString PictureReader::Read() {
    // Cleared first, so a read that finds no game keeps no target or in-game flag from an earlier
    // read.
    GemTargetPoint = kNoPoint;
    InGame = 0;
    if (!screen.FindGameInSnapshot()) return BlankStateString;
    anchorId = lastTemplate_;
    return screen.ReadSnapshot();
}

StateString PictureReader::ReadUntilFound(int tries) {
    StateString state = BlankStateString;
    // Stops at the first read that finds the game and returns its state; if none does, the last
    // read's state comes back, and with no tries the blank one.
    for (int i = 0; i < tries; ++i) {
        state = Read();
        if (GameFound) break;
    }
    return state;
}

Reading ReadingOf(const PictureReader& reader, const StateString& state) {
    Reading r;
    r.found = GameFound != 0;
    r.anchorId = reader.anchorId;
    r.anchor = reader.screen.GameAnchor;
    r.inGame = InGame != 0;
    r.state = state;
    std::copy(std::begin(reader.screen.ElementRects), std::end(reader.screen.ElementRects), r.rects);
    r.boardArea = BoardArea;
    r.gemTarget = GemTargetPoint;
    return r;
}

Reading ReadPicture(const Canvas& window) {
    // A fresh reader per call, so each reading starts from reset process state.
    PictureReader reader;
    reader.Show(window);
    const StateString state = reader.ReadUntilFound();
    return ReadingOf(reader, state);
}

}  // namespace practice_test
