/*
 * Turns glyphs the reader did not know into numbered BMP files and log lines. A glyph is masked,
 * checksummed over its pixel bytes with a running CRC step, and skipped if that checksum was
 * already seen this run; otherwise it is saved and its signature is logged as a table row. The log
 * and the dumper are each a function-local static built on first use, and the dumper writes
 * through the log.
 */
#include "screen/glyph_learning.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "screen/textrecog.h"

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

int UpdateCrc32(uint8_t byte, uint32_t* checksum) {
    *checksum = ~(kCrcTable[(*checksum ^ byte) & 0xFFu] ^ (*checksum >> 8));
    return 0;
}

bool ImagePixelCrc(const CxImage& image, uint32_t* checksum) {
    *checksum = 0xFFFFFFFFu;
    // This is tested before the 24-bit check, so a palette image is accepted with the starting
    // value left as it is.
    if (image.IsValid() && image.IsIndexed()) return true;
    if (!image.IsValid() || image.GetBpp() != 24) return false;
    const uint32_t height = image.GetHeight(), rowBytes = image.GetWidth() * 3;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = image.GetBits(height - 1 - y);
        for (uint32_t k = 0; k < rowBytes; ++k)
            if (UpdateCrc32(row[k], checksum) != 0) return false;
    }
    return true;
}

std::string GlyphRunText(const CxImage& masked, CxColorRef background) {
    GlyphSignature signature;
    if (!BuildGlyphSignature(masked, background, &signature)) return {};
    std::string text = ",";
    // k + 1 < size leaves out the signature's last entry, whose place the closing -1 takes; an
    // empty signature gives just ",-1".
    for (size_t k = 0; k + 1 < signature.size(); ++k) text += std::to_string(signature[k]) + ",";
    return text + "-1";
}

std::string DumpPrefixFromKeptPath(std::string_view kept) {
    return std::string(kept) + "unknown\\" + "new_lett_";
}

std::string DumpPrefixFromModulePath(std::string_view modulePath) {
    const size_t r = modulePath.rfind('R');
    return DumpPrefixFromKeptPath(r == std::string_view::npos ? std::string_view{} : modulePath.substr(0, r));
}

void DeveloperLog::WriteV(const char* format, va_list args) {
    if (firstCall_) {
        std::remove(path_.c_str());  // a missing file is no error
        firstCall_ = false;
    }
    std::FILE* file = std::fopen(path_.c_str(), "a");
    if (file == nullptr) return;
    buffer_.resize(kDebugLogBufferSize);
    // Bounded: a longer line is cut, never written past the buffer.
    std::vsnprintf(buffer_.data(), buffer_.size(), format, args);
    buffer_.back() = '\0';
    std::fprintf(file, "%s\n", buffer_.data());
    std::fclose(file);
}

void DeveloperLog::Write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
}

DeveloperLog& ProcessDeveloperLog() {
    static DeveloperLog log(kDeveloperLogPath);
    return log;
}

void DebugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ProcessDeveloperLog().WriteV(format, args);
    va_end(args);
}

void GlyphDumper::Dump(const CxImage& glyph, CxColorRef ink, CxColorRef background, int tol, const std::string& prefix) {
    CxImage masked;
    if (!MaskImage(glyph, ink, background, tol, &masked)) return;
    // The number is taken before the repeat test so that the path can be built; a repeat hands it
    // back.
    ++counter_;
    const std::string path = prefix + std::to_string(counter_) + ".bmp";
    uint32_t checksum = 0;
    // The result is not tested: every palette image keeps 0xFFFFFFFF, so after the first one in a
    // run the later ones count as repeats.
    ImagePixelCrc(masked, &checksum);
    if (std::find(checksums_.begin(), checksums_.end(), checksum) != checksums_.end()) {
        --counter_;  // the number goes to the next new glyph
        return;
    }
    checksums_.push_back(checksum);
    masked.Save(path.c_str(), CxImage::kFormatBmp);
    if (masked.IsIndexed()) return;
    log_->Write("case 0x%x: return 'new lett %d' ; %s", static_cast<unsigned>(checksum), counter_,
                GlyphRunText(masked, background).c_str());
}

GlyphDumper& ProcessGlyphDumper() {
    static GlyphDumper dumper(&ProcessDeveloperLog());
    return dumper;
}

void TextRecog::DumpUnknownGlyph(const CxImage& glyph, CxColorRef ink, CxColorRef background, int tol,
                                 const std::string& prefix) {
    ProcessGlyphDumper().Dump(glyph, ink, background, tol, prefix);
}
