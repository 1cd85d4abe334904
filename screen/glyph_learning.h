// The learning aid that fills the glyph table: every glyph the reader did not know is saved once as a
// numbered BMP file and logged, with its checksum, its number and its rows in the table's own
// syntax, to the developer log. No reader of the game turns it on. Portable; the window-bitmap
// forms of these functions are in textrecog_win.h.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/ximage.h"

// One step of the reflected CRC-32 (polynomial 0xEDB88320), complemented after every byte: for one
// byte the standard CRC-32, for more bytes a value of its own ("abc" from 0xFFFFFFFF: 0xA6FFBCB0).
// Always returns 0.
int UpdateCrc32(uint8_t byte, uint32_t* checksum);

// The checksum of an image's 24-bit pixel bytes, rows from the top, blue, green, red of each pixel,
// without the bytes that pad a row; from 0xFFFFFFFF, with no final step. A palette image gives true
// and 0xFFFFFFFF; an image without pixels false.
bool ImagePixelCrc(const CxImage& image, uint32_t* checksum);

// A binarised glyph in the table's row syntax with -1 in place of its code, every value followed by
// a comma: ",1,1,1,0,1,1,1,0,-1" for two rows of background, ink, background. Empty for anything but
// a 24-bit image.
std::string GlyphRunText(const CxImage& masked, CxColorRef background);

// The dump prefix: the program's path cut before its last capital R (nothing kept when there is
// none), then the folder "unknown\" and the name start "new_lett_". A program at
// C:\Work\Release\reader.exe dumps as C:\Work\unknown\new_lett_1.bmp, ...
std::string DumpPrefixFromModulePath(std::string_view modulePath);
// The same for a path already cut before its last R.
std::string DumpPrefixFromKeptPath(std::string_view kept);

// The developer log's fixed place: the public desktop, which every Windows has and whose files every
// user sees; the program runs with administrator rights, so it may write there.
inline constexpr char kDeveloperLogPath[] = "C:\\Users\\Public\\Desktop\\DebugLog.txt";
// A formatted line is cut to one byte less than this.
inline constexpr size_t kDebugLogBufferSize = 65536;

// A log file whose first line in a run replaces the previous run's log; later lines are appended.
// Each line opens and closes the file; a file that cannot be opened loses the line silently.
class DeveloperLog {
public:
    explicit DeveloperLog(std::string path) : path_(std::move(path)) {}
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteV(const char* format, va_list args);
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool firstCall_ = true;
    std::vector<char> buffer_;
};

// The process's developer log at kDeveloperLogPath.
DeveloperLog& ProcessDeveloperLog();
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The dump counter (the number of the last file named) and the checksums of the images saved, for
// one run.
class GlyphDumper {
public:
    explicit GlyphDumper(DeveloperLog* log) : log_(log) {}
    // Binarises glyph; an image without ink is neither saved nor logged and takes no number. An image
    // met before in this run changes nothing. Otherwise it takes the next number, is saved as
    // prefix + number + ".bmp" (a failed write is not reported and the number is not used again)
    // and, unless it is a palette image, logged.
    void Dump(const CxImage& glyph, CxColorRef ink, CxColorRef background, int tol, const std::string& prefix);
    int Counter() const { return counter_; }

private:
    DeveloperLog* log_;
    int counter_ = 0;
    std::vector<uint32_t> checksums_;
};

// The process's dumper, logging to ProcessDeveloperLog.
GlyphDumper& ProcessGlyphDumper();
