// The BMP writer: an abstract byte stream (CxFile), its C-stream implementation (CxIOFile) and the
// BMP encoder (CxImageBMP). CxImage::Save, ::EncodeToFileHandle and ::Encode lead here.
#pragma once

#include <cstdint>
#include <cstdio>

#include "screen/ximage.h"

class CxFile {
public:
    virtual ~CxFile() {}
    virtual bool Close() = 0;
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    virtual bool Seek(int32_t offset, int origin) = 0;
    virtual int32_t Tell() = 0;
    virtual int32_t Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    virtual int32_t Error() = 0;
    virtual bool PutC(uint8_t c) { return Write(&c, 1, 1) == 1; }
    virtual int32_t GetC() = 0;
};

// A CxFile over a C stream. A stream given here is not owned: Close and the destructor leave it open.
class CxIOFile : public CxFile {
public:
    explicit CxIOFile(std::FILE* stream = nullptr) : stream_(stream), ownsStream_(stream == nullptr) {}
    ~CxIOFile() override;
    CxIOFile(const CxIOFile&) = delete;
    CxIOFile& operator=(const CxIOFile&) = delete;

    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(int32_t offset, int origin) override;
    int32_t Tell() override;
    int32_t Size() override;
    bool Flush() override;
    bool Eof() override;
    int32_t Error() override;
    bool PutC(uint8_t c) override;
    int32_t GetC() override;

private:
    std::FILE* stream_;
    bool ownsStream_;
};

// The BMP encoder, used as a ghost of the image being written.
class CxImageBMP : public CxImage {
public:
    CxImageBMP() : CxImage(kFormatBmp) {}
    // Writes the 14-byte file header and the whole block. Short writes are not detected.
    bool Encode(CxFile* file);
};
