#include "tools/probe/status_reader_win.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "app/skin_layout.h"
#include "res/resource.h"

namespace {

// The characters tried at each place, most likely first: characters that draw alike (a capital I
// and a small l in some faces) are then read as the more common one.
constexpr std::string_view kCandidates =
    "etaoinsrhldcumfpgwybvkxjqz0123456789 .:-/()ETAOINSRHLDCUMFPGWYBVKXJQZ,;!?'\"#$%&*+<=>@[\\]^_`{|}~";
static_assert(kCandidates.size() == '~' - ' ' + 1, "every printable ASCII character once");

// The text's left edge may reach back this many columns over the characters before it (a
// glyph's negative bearing, a smoothed edge).
constexpr int kLookBack = 3;

// A bitmap compatible with the screen, so that colour depth and text smoothing are those of the
// program's window, with a memory context that draws into it.
class ScreenCanvas {
public:
    ScreenCanvas(HDC screen, int width, int height)
        : screen_(screen), width_(width), height_(height), bitmap_(::CreateCompatibleBitmap(screen, width, height)), dc_(screen) {
        ready_ = dc_.SelectBitmap(bitmap_.Get());
    }

    bool Ready() const { return ready_; }
    HDC dc() const { return dc_.Get(); }

    // The pixels, top-down, as 0x00RRGGBB. The bitmap leaves its context while it is read, as
    // GetDIBits asks.
    bool Pixels(std::vector<uint32_t>& out) {
        ::GdiFlush();
        BITMAPINFO info = TopDownBitmapInfo(width_, height_, 32);
        out.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        dc_.DeselectBitmap();
        const int rows = ::GetDIBits(screen_, bitmap_.Get(), 0, static_cast<UINT>(height_), out.data(), &info, DIB_RGB_COLORS);
        dc_.SelectBitmap(bitmap_.Get());
        for (uint32_t& p : out) p &= 0xFFFFFF;
        return rows == height_;
    }

private:
    HDC screen_;
    int width_, height_;
    // Declared before the context that holds it, so that it outlives the selection.
    BitmapHandle bitmap_;
    MemoryDC dc_;
    bool ready_ = false;
};

// Pixels that differ between two pictures of the same width over columns [from, to).
int Mismatches(const uint32_t* a, const uint32_t* b, int width, int height, int from, int to) {
    int differ = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* rowA = a + static_cast<size_t>(y) * width;
        const uint32_t* rowB = b + static_cast<size_t>(y) * width;
        for (int x = from; x < to; ++x) differ += rowA[x] != rowB[x];
    }
    return differ;
}

// Pixels over columns [from, to) where the drawing has ink (differs from the background) that the
// screen shows too.
int InkMatched(const uint32_t* drawn, const uint32_t* background, const uint32_t* seen, int width, int height, int from, int to) {
    int ink = 0;
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * width;
        for (int x = from; x < to; ++x) ink += drawn[row + x] != background[row + x] && drawn[row + x] == seen[row + x];
    }
    return ink;
}

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

StatusReader::StatusReader() {
    skin_.LoadBitmap(IDB_SKIN);
    BITMAP info{};
    if (skin_.GetSafeHandle() && ::GetObjectA(skin_.GetSafeHandle(), sizeof(info), &info)) {
        skinWidth_ = info.bmWidth;
        skinHeight_ = info.bmHeight;
    }
    // The program's font: Arial 10 points at a fixed 96 dots per inch.
    font_.Reset(::CreateFontA(-::MulDiv(10, 96, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial"));
}

std::optional<std::string> StatusReader::Read(HWND dialog, int slot) const {
    if (!Ready() || !IsStatusLine(slot) || !::IsWindow(dialog) || !::IsWindowVisible(dialog) || ::IsIconic(dialog))
        return std::nullopt;
    RECT client{};
    ::GetClientRect(dialog, &client);
    const SkinRect line = StatusLineRect(slot, client.right, client.bottom);
    const int width = line.right - line.left;
    const int height = line.bottom - line.top;
    // A line outside the client area (lines 2 to 4 of the folded window) is not on the screen.
    if (width <= 0 || height <= 0 || line.left < 0 || line.top < 0 || line.right > client.right || line.bottom > client.bottom ||
        line.right > skinWidth_)
        return std::nullopt;

    WindowDC screen = WindowDC::Screen();
    std::vector<uint32_t> seen;
    {
        ScreenCanvas shot(screen.Get(), width, height);
        POINT origin{line.left, line.top};
        ::ClientToScreen(dialog, &origin);
        if (!shot.Ready() || !::BitBlt(shot.dc(), 0, 0, width, height, screen.Get(), origin.x, origin.y, SRCCOPY) ||
            !shot.Pixels(seen))
            return std::nullopt;
    }

    // The skin under the line: unfolded from the same rows, folded from kFoldDistance rows lower.
    // The one that agrees with more of the screen is the one shown.
    MemoryDC skin(screen.Get());
    if (!skin.SelectBitmap(skin_.GetSafeHandle())) return std::nullopt;
    ScreenCanvas background(screen.Get(), width, height);
    if (!background.Ready()) return std::nullopt;
    std::vector<uint32_t> under, pixels;
    int bestAgree = -1, bestOffset = 0;
    for (const int offset : {0, kFoldDistance}) {
        if (line.top + offset < 0 || line.bottom + offset > skinHeight_) continue;
        ::BitBlt(background.dc(), 0, 0, width, height, skin.Get(), line.left, line.top + offset, SRCCOPY);
        if (!background.Pixels(pixels)) return std::nullopt;
        const int agree = static_cast<int>(seen.size()) - Mismatches(seen.data(), pixels.data(), width, height, 0, width);
        if (agree > bestAgree) {
            bestAgree = agree;
            bestOffset = offset;
            under.swap(pixels);
        }
    }
    if (bestAgree < 0) return std::nullopt;
    ::BitBlt(background.dc(), 0, 0, width, height, skin.Get(), line.left, line.top + bestOffset, SRCCOPY);

    // Every candidate in a band of its own, all read back at once.
    const int count = static_cast<int>(kCandidates.size());
    ScreenCanvas bands(screen.Get(), width, height * count);
    if (!bands.Ready()) return std::nullopt;
    SelectObjectGuard font(bands.dc(), font_.Get());
    ::SetBkMode(bands.dc(), TRANSPARENT);
    ::SetTextColor(bands.dc(), slot < 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));

    // Greedy, one character at a time: keep the candidate whose drawing matches the screen best
    // over the columns it reaches, until the whole line matches.
    std::string text;
    std::vector<uint32_t> drawn = under;
    std::vector<uint32_t> all;
    const size_t bandSize = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (;;) {
        if (drawn == seen) return text;
        const int start = TextWidth(bands.dc(), text);
        if (start >= width) return std::nullopt;
        std::array<int, kCandidates.size()> ends{};
        for (int k = 0; k < count; ++k) {
            const std::string candidate = text + kCandidates[static_cast<size_t>(k)];
            ::BitBlt(bands.dc(), 0, k * height, width, height, background.dc(), 0, 0, SRCCOPY);
            RECT band{0, k * height, width, (k + 1) * height};
            ::DrawTextA(bands.dc(), candidate.c_str(), -1, &band, DT_SINGLELINE);
            ends[k] = std::min(width, TextWidth(bands.dc(), candidate));
        }
        if (!bands.Pixels(all)) return std::nullopt;
        const int from = std::max(0, start - kLookBack);
        int best = -1, bestMiss = INT_MAX, bestInk = -1;
        for (int k = 0; k < count; ++k) {
            const uint32_t* band = all.data() + bandSize * static_cast<size_t>(k);
            const int miss = Mismatches(band, seen.data(), width, height, from, ends[k]);
            if (miss > bestMiss) continue;
            // Ties go to the candidate that explains more of the text's ink (an "n" over the "r" that
            // starts it), then to the more likely one: characters drawn alike (a capital I and a small
            // l in some faces) differ only in the width the font claims for them.
            const int ink = InkMatched(band, under.data(), seen.data(), width, height, from, ends[k]);
            if (miss < bestMiss || ink > bestInk) {
                best = k;
                bestMiss = miss;
                bestInk = ink;
            }
        }
        // More than a column's worth of wrong pixels: nothing drawn this way is there.
        if (bestMiss > height) return std::nullopt;
        text += kCandidates[static_cast<size_t>(best)];
        const auto first = all.begin() + static_cast<std::ptrdiff_t>(bandSize * static_cast<size_t>(best));
        drawn.assign(first, first + static_cast<std::ptrdiff_t>(bandSize));
    }
}

std::optional<int64_t> NumberAfter(std::string_view text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = text.substr(prefix.size());
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int64_t> ReadStatusNumber(const StatusReader& reader, HWND dialog, int slot, std::string_view prefix) {
    const std::optional<std::string> text = reader.Read(dialog, slot);
    if (!text) return std::nullopt;
    return NumberAfter(*text, prefix);
}
