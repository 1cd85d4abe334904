/*
 * Writes an image as a BMP file through a small byte-stream layer. Save opens the path for binary
 * writing, EncodeToFileHandle wraps that stream in a CxIOFile that does not own it, and Encode
 * picks the encoder by format, which for BMP is a CxImageBMP made a ghost of this image. The ghost
 * writes the 14-byte file header and then the image's block, and any error it records is copied
 * back to this image. Each CxIOFile operation returns a neutral or failing value when it has no
 * stream.
 */
#include "screen/bmpfile.h"

CxIOFile::~CxIOFile() {
    // Only an owned stream is closed; a stream passed to the constructor stays open for its
    // caller, which is how Save can close its own.
    if (stream_ && ownsStream_) std::fclose(stream_);
}

bool CxIOFile::Close() {
    // A missing or borrowed stream counts as closed successfully, and stream_ stays set for a
    // borrowed one.
    if (!stream_ || !ownsStream_) return true;
    const int result = std::fclose(stream_);
    stream_ = nullptr;
    return result == 0;
}

size_t CxIOFile::Read(void* buffer, size_t size, size_t count) {
    return stream_ ? std::fread(buffer, size, count, stream_) : 0;
}

size_t CxIOFile::Write(const void* buffer, size_t size, size_t count) {
    return stream_ ? std::fwrite(buffer, size, count, stream_) : 0;
}

bool CxIOFile::Seek(int32_t offset, int origin) {
    return stream_ && std::fseek(stream_, offset, origin) == 0;
}

int32_t CxIOFile::Tell() {
    return stream_ ? static_cast<int32_t>(std::ftell(stream_)) : 0;
}

int32_t CxIOFile::Size() {
    if (!stream_) return -1;
    // The length comes from seeking to the end, and the saved position is restored afterwards, so
    // a caller's read or write position is not disturbed.
    const long position = std::ftell(stream_);
    std::fseek(stream_, 0, SEEK_END);
    const long length = std::ftell(stream_);
    std::fseek(stream_, position, SEEK_SET);
    return static_cast<int32_t>(length);
}

bool CxIOFile::Flush() {
    return stream_ && std::fflush(stream_) == 0;
}

bool CxIOFile::Eof() {
    return !stream_ || std::feof(stream_) != 0;
}

int32_t CxIOFile::Error() {
    return stream_ ? std::ferror(stream_) : -1;
}

bool CxIOFile::PutC(uint8_t c) {
    // fputc returns the byte written as an unsigned char value, so equality with c means success;
    // EOF never equals a byte.
    return stream_ && std::fputc(c, stream_) == c;
}

int32_t CxIOFile::GetC() {
    return stream_ ? std::fgetc(stream_) : -1;
}

namespace {

// Both helpers store least significant byte first, the byte order of BMP headers.
void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool CxImageBMP::Encode(CxFile* file) {
    // EncodeSafeCheck answers true on failure, having already recorded the reason.
    if (EncodeSafeCheck(file)) return false;
    uint8_t fileHeader[14];
    PutLe16(fileHeader + 0, 0x4D42);  // "BM"
    // The file size field is the block plus this header: a 1,000-byte block gives 1,014.
    PutLe32(fileHeader + 2, GetSize() + 14);
    PutLe16(fileHeader + 6, 0);
    PutLe16(fileHeader + 8, 0);
    // The pixel bits begin after the file header, the info header and the palette, in that order.
    PutLe32(fileHeader + 10, 14 + sizeof(CxBitmapInfoHeader) + GetPaletteSize());
    // The block may carry a header the platform rewrote; the file gets the image's own.
    WriteHeaderToBlock();
    file->Write(fileHeader, sizeof(fileHeader), 1);
    file->Write(GetDIB(), GetSize(), 1);
    return true;
}

bool CxImage::EncodeSafeCheck(CxFile* file) {
    if (!file) {
        SetLastError("null file handler");
        return true;
    }
    if (!dib_) {
        SetLastError("null image!!!");
        return true;
    }
    return false;
}

bool CxImage::Encode(CxFile* file, uint32_t imageType) {
    if (imageType == kFormatBmp) {
        CxImageBMP ghost;
        // The ghost gives the BMP encoder this image's block to write.
        ghost.Ghost(this);
        if (ghost.Encode(file)) return true;
        SetLastError(ghost.GetLastError());
        return false;
    }
    SetLastError("Encode: Unknown format");
    return false;
}

bool CxImage::EncodeToFileHandle(std::FILE* stream, uint32_t imageType) {
    // Without a stream every write would be dropped and the encoder would still answer true.
    if (!stream) return Encode(nullptr, imageType);
    CxIOFile file(stream);
    return Encode(&file, imageType);
}

bool CxImage::Save(const char* path, uint32_t imageType) {
    std::FILE* stream = std::fopen(path, "wb");
    // A failed open returns false without setting the image's last error.
    if (!stream) return false;
    const bool written = EncodeToFileHandle(stream, imageType);
    // The stream is closed even when encoding failed, and the result is the encoder's, not
    // fclose's.
    std::fclose(stream);
    return written;
}
