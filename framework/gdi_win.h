// Our thin framework layer over GDI: move-only owners of GDI handles, device contexts that release
// themselves, and the framework-style CBitmap and CDC that the window classes build on.
#pragma once

#include <windows.h>

#include <utility>

// Owns one GDI object (bitmap, pen, brush, ...) and deletes it with DeleteObject.
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(GdiObject&& other) noexcept : handle_(other.Release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Hands the handle over to the caller, who deletes it.
    Handle Release() { return std::exchange(handle_, nullptr); }
    void Reset(Handle handle = nullptr) {
        if (handle_) ::DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using BitmapHandle = GdiObject<HBITMAP>;
using PenHandle = GdiObject<HPEN>;

// Selects an object into a context and selects the previous one back when it goes.
class SelectObjectGuard {
public:
    SelectObjectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectObjectGuard() {
        if (previous_) ::SelectObject(dc_, previous_);
    }
    SelectObjectGuard(const SelectObjectGuard&) = delete;
    SelectObjectGuard& operator=(const SelectObjectGuard&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A memory context compatible with a reference context (null: the screen). The bitmap it held at
// creation is selected back before DeleteDC, so a selected bitmap can be deleted afterwards.
class MemoryDC {
public:
    explicit MemoryDC(HDC reference) : dc_(::CreateCompatibleDC(reference)) {}
    ~MemoryDC() {
        if (!dc_) return;
        if (original_) ::SelectObject(dc_, original_);
        ::DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }
    // Selects a bitmap; returns false when the context cannot hold it (or there is none).
    bool SelectBitmap(HBITMAP bitmap) {
        if (!dc_ || !bitmap) return false;
        HGDIOBJ previous = ::SelectObject(dc_, bitmap);
        if (!previous) return false;
        if (!original_) original_ = previous;
        return true;
    }
    // Selects the bitmap it held at creation back, so that the one selected last is in no context
    // (as GetDIBits asks of the bitmap it reads) until SelectBitmap selects it again.
    void DeselectBitmap() {
        if (dc_ && original_) ::SelectObject(dc_, original_);
    }

private:
    HDC dc_;
    HGDIOBJ original_ = nullptr;
};

// The header of an uncompressed top-down picture of width x height: row 0 first; 32 bits a pixel
// are the bytes blue, green, red, unused; 24 are blue, green, red with each row padded to 4 bytes.
inline BITMAPINFO TopDownBitmapInfo(int width, int height, WORD bitsPerPixel) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A window's context from GetWindowDC (the whole window, or the screen for the desktop), or the
// screen's from GetDC of no window; released with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(::GetWindowDC(window)) {}
    static WindowDC Screen() { return WindowDC(nullptr, ::GetDC(nullptr)); }
    ~WindowDC() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    WindowDC(WindowDC&& other) noexcept : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDC& operator=(WindowDC&&) = delete;
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    WindowDC(HWND window, HDC dc) : window_(window), dc_(dc) {}
    HWND window_;
    HDC dc_;
};

// Framework-style bitmap object: owns at most one bitmap handle and deletes it when destroyed.
class CBitmap {
public:
    CBitmap() = default;
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Loads a bitmap resource of the program's own module; false when there is none.
    bool LoadBitmap(UINT resourceId);
    // Takes ownership of a bitmap (deleting the one held before).
    bool Attach(HBITMAP bitmap);
    // Gives the bitmap up without deleting it.
    HBITMAP Detach();
    bool DeleteObject();
    HBITMAP GetSafeHandle() const { return m_hObject; }
    operator HBITMAP() const { return m_hObject; }

protected:
    HBITMAP m_hObject = nullptr;
};

// Framework-style device context object over a context it does not own.
class CDC {
public:
    CDC() = default;
    explicit CDC(HDC dc) : m_hDC(dc) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    bool Attach(HDC dc) {
        m_hDC = dc;
        return dc != nullptr;
    }
    HDC Detach() { return std::exchange(m_hDC, nullptr); }
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

protected:
    HDC m_hDC = nullptr;
};

// Framework-style font object: owns at most one font handle and deletes it when destroyed.
class CFont {
public:
    CFont() = default;
    virtual ~CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // CreateFontA with the platform's parameters; false when the font cannot be made. A font held
    // before is deleted first.
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                    const char* faceName) {
        font_.Reset(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                  outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
        return static_cast<bool>(font_);
    }
    bool DeleteObject() {
        const bool had = static_cast<bool>(font_);
        font_.Reset();
        return had;
    }
    HFONT GetSafeHandle() const { return font_.Get(); }
    operator HFONT() const { return font_.Get(); }

private:
    GdiObject<HFONT> font_;
};

// The paint context of one WM_PAINT: BeginPaint on construction, EndPaint when it goes.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND window) : window_(window) { m_hDC = ::BeginPaint(window, &m_ps); }
    ~CPaintDC() override { ::EndPaint(window_, &m_ps); }

    PAINTSTRUCT m_ps{};

private:
    HWND window_;
};

// The paint context of one WM_PAINT drawn off-screen: every drawing call through it goes into a
// memory bitmap of the window's client size, which reaches the screen in one block when the
// object goes, so the window never shows a half-drawn picture. Only inside a WM_PAINT handler.
class CBufferDC : public CPaintDC {
public:
    explicit CBufferDC(HWND window);
    ~CBufferDC() override;
    CBufferDC(const CBufferDC&) = delete;
    CBufferDC& operator=(const CBufferDC&) = delete;

    // Copies the memory bitmap to the window's paint context (m_ps.hdc).
    void Flush() const;

private:
    RECT ClientRect{};
    // Declared before the context that holds it, so that it outlives the selection.
    BitmapHandle MemoryBitmap;
    MemoryDC Offscreen;
};
