// The main window's resources as the program links them (tests/win/main_resources_test.rc pulls in
// the same scripts): dialog template 102 created for real, its menu bar and the tray menu, the
// application icon at each of its sizes, and the version information read back from the test
// program's own file.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/win/dib.h"
#include "tests/win/test_window.h"

namespace {

// Sets no focus, so the dialog manager moves no default push button style around.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) {
    // Returning FALSE for every message leaves all handling to the default dialog processing.
    return FALSE;
}

// Creates the main dialog modelessly from the test program's own resources before each test and
// destroys it afterwards; the parent is null, so it is a top-level window.
class MainDialogTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ =
            ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MAIN_DIALOG), nullptr, PlainDialogProc, 0);
        // A fatal failure here keeps the test body from running, and the streamed value is the
        // creation error code.
        ASSERT_NE(dialog_, nullptr) << ::GetLastError();
    }
    void TearDown() override {
        if (dialog_) ::DestroyWindow(dialog_);
    }

    // A rectangle in dialog units as the dialog maps a control's to client pixels: the position
    // and the size each on their own.
    RECT Dlu(int x, int y, int w, int h) const {
        RECT r{x, y, w, h};
        ::MapDialogRect(dialog_, &r);
        // MapDialogRect converted x, y, w and h as four separate values, so right and bottom are
        // rebuilt by adding the mapped size; mapping x + w as one edge could round to a different
        // pixel.
        return {r.left, r.top, r.left + r.right, r.top + r.bottom};
    }

    HWND dialog_ = nullptr;
};

// RECT has no equality operator or printer, so rectangles are compared as text, which also shows
// all four edges when a check fails.
std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// A menu as lines "popup/item=id", with "popup/-" for a separator, top to bottom.
std::vector<std::string> MenuLines(HMENU menu) {
    std::vector<std::string> lines;
    // Walks the top-level items by position; each should open a popup whose items become lines
    // prefixed by its title.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char popupTitle[64] = {};
        ::GetMenuStringA(menu, i, popupTitle, sizeof popupTitle, MF_BYPOSITION);
        HMENU popup = ::GetSubMenu(menu, i);
        if (!popup) {
            lines.push_back(std::string("(not a popup) ") + popupTitle);
            continue;
        }
        for (int j = 0; j < ::GetMenuItemCount(popup); ++j) {
            MENUITEMINFOA info{};
            char text[64] = {};
            info.cbSize = sizeof info;
            // The type gives the separator flag, the string fills text up to cch characters, and
            // the submenu handle marks nested popups, whose own items are not listed.
            info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
            info.dwTypeData = text;
            info.cch = sizeof text;
            ::GetMenuItemInfoA(popup, j, TRUE, &info);
            std::string line = std::string(popupTitle) + "/";
            if (info.fType & MFT_SEPARATOR)
                line += "-";
            else
                line += std::string(text) + "=" + std::to_string(info.wID) + (info.hSubMenu ? " (popup)" : "");
            lines.push_back(line);
        }
    }
    return lines;
}

// Expected lines for the main menu, shared by the dialog test and the direct LoadMenu test so that
// both read the same layout.
const std::vector<std::string> kMainMenu = {
    "Options/Program options=32771",
    "Options/-",
    "Options/Request a feature=32772",
    "Rooms/Glimmerix Pogo=32778",
    "Help/About Ravok Tarvo=32774",
    "Help/-",
    "Help/Website=32775",
    "Help/Instructions=32781",
    "Help/-",
    "Help/&Submit a bug report=32777",
};

// The tray menu is one popup; its fifth line, index 4 counting separators, is the exit command
// that is checked by identifier below.
const std::vector<std::string> kTrayMenu = {
    "POPUP/Restore=32789", "POPUP/-", "POPUP/Options=32791", "POPUP/-", "POPUP/Exit=57665",
};

TEST_F(MainDialogTemplate, WindowHasTheCaptionStylesFontMenuAndClientSize) {
    EXPECT_EQ(WindowText(dialog_), "Ravok Tarvo 3.7 - Pogo version");

    const DWORD style = ::GetWindowLongA(dialog_, GWL_STYLE);
    // Each listed style bit must be set, and in the next loop each listed bit must be clear, so
    // the dialog is a fixed-size popup with caption, system menu and minimize box only.
    for (DWORD bit :
         {DWORD{WS_POPUP}, DWORD{WS_VISIBLE}, DWORD{WS_CAPTION}, DWORD{WS_SYSMENU}, DWORD{WS_MINIMIZEBOX}, DWORD{DS_MODALFRAME}})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    for (DWORD bit : {DWORD{WS_CHILD}, DWORD{WS_MAXIMIZEBOX}, DWORD{WS_THICKFRAME}})
        EXPECT_EQ(style & bit, 0u) << std::hex << bit;
    EXPECT_TRUE(::GetWindowLongA(dialog_, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(dialog_, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");

    EXPECT_EQ(MenuLines(::GetMenu(dialog_)), kMainMenu);

    // The template's size is the client area below the menu bar.
    RECT client;
    ::GetClientRect(dialog_, &client);
    // With the origin at 0, 0 the mapped rectangle is just the template's 151 by 202 dialog units
    // in pixels.
    EXPECT_EQ(RectText(client), RectText(Dlu(0, 0, 151, 202)));
}

TEST_F(MainDialogTemplate, ControlsSitAtTheirRectanglesWithTheirClassesTextsAndStyles) {
    struct Expected {
        int id;
        const char* className;
        const char* text;
        int x, y, w, h;
        bool visible, tabStop, defaultButton;
    };
    // Rows follow the template; rows with visible false must be created without WS_VISIBLE, and
    // only the Show Hint row is the default push button.
    const Expected controls[] = {
        {IDC_AUTOPLAY, "Button", "AutoPlay", 76, 147, 70, 22, true, true, false},
        {IDC_SHOW_HINT, "Button", "Show Hint", 5, 147, 70, 22, true, true, true},
        {IDC_PLAY_HINT, "Button", "Play Hint", 5, 168, 70, 22, true, true, false},
        {IDC_COLLAPSE, "Button", "Collapse", 76, 168, 70, 22, true, true, false},
        {IDC_BOARD_DISPLAY, "Static", "", 5, 7, 141, 109, true, false, false},
        {IDC_PLACEHOLDER, "Static", "", 82, 145, 37, 8, false, false, false},
        {IDC_TEST, "Button", "TEST", 50, 188, 50, 14, false, true, false},
    };
    // In template order, which is the tab order.
    HWND control = ::GetWindow(dialog_, GW_CHILD);
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(::GetDlgCtrlID(control), e.id);
        control = ::GetWindow(control, GW_HWNDNEXT);

        HWND item = ::GetDlgItem(dialog_, e.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(_stricmp(WindowClassName(item).c_str(), e.className), 0) << WindowClassName(item);
        EXPECT_EQ(WindowText(item), e.text);

        RECT at;
        ::GetWindowRect(item, &at);
        ::MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&at), 2);
        EXPECT_EQ(RectText(at), RectText(Dlu(e.x, e.y, e.w, e.h)));

        const LONG style = ::GetWindowLongA(item, GWL_STYLE);
        EXPECT_EQ((style & WS_VISIBLE) != 0, e.visible);
        EXPECT_EQ((style & WS_TABSTOP) != 0, e.tabStop);
        // Only button styles carry a BS_ type in the low bits; for statics those bits mean
        // something else, so they are not checked.
        if (std::strcmp(e.className, "Button") == 0) {
            EXPECT_EQ(style & BS_TYPEMASK, e.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        }
    }
    EXPECT_EQ(control, nullptr) << "more controls than the table";
    // DM_GETDEFID carries the default button identifier in its low word and a flag in its high
    // word.
    EXPECT_EQ(LOWORD(::SendMessageA(dialog_, DM_GETDEFID, 0, 0)), IDC_SHOW_HINT);
}

TEST(MainMenus, MenuBarAndTrayMenuHoldTheirItemsInOrder) {
    // Loads the menus straight from the resources, independent of any dialog.
    HMENU bar = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_MENU));
    HMENU tray = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(MenuLines(bar), kMainMenu);
    EXPECT_EQ(MenuLines(tray), kTrayMenu);
    // The tray shows the first popup on its own.
    EXPECT_EQ(::GetMenuItemCount(tray), 1);
    // Checks the exit identifier by its symbol as well as by the number in kTrayMenu.
    EXPECT_EQ(::GetMenuItemID(::GetSubMenu(tray, 0), 4), static_cast<UINT>(ID_APP_EXIT));
    ::DestroyMenu(bar);
    ::DestroyMenu(tray);
}

// The icon at one size drawn on black and on white: where the two agree the icon is opaque.
struct DrawnIcon {
    // Each background bitmap is filled with its colour, then the icon is drawn over it with
    // DI_NORMAL, which applies the icon's mask and alpha, through a memory DC made for that
    // bitmap.
    explicit DrawnIcon(HICON icon, int size) : onBlack(size, size, RGB(0, 0, 0)), onWhite(size, size, RGB(255, 255, 255)) {
        for (Dib32* dib : {&onBlack, &onWhite}) {
            MemoryDC dc(nullptr);
            dc.SelectBitmap(dib->Get());
            ::DrawIconEx(dc.Get(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        }
    }
    // A pixel is transparent when both backgrounds show through unchanged; a half-transparent edge
    // pixel comes out dark on black and light on white, so it is neither transparent nor opaque.
    bool Transparent(int x, int y) const { return onBlack.At(x, y) == RGB(0, 0, 0) && onWhite.At(x, y) == RGB(255, 255, 255); }
    // The same colour over both backgrounds means neither background showed through.
    bool Opaque(int x, int y) const { return onBlack.At(x, y) == onWhite.At(x, y); }
    Dib32 onBlack, onWhite;
};

TEST(MainIcon, EachSizeLoadsItsOwnPictureWithAlphaAndMask) {
    // The reticle's middle differs in place between the layouts, so a size scaled from another
    // one would miss it.
    struct Size {
        int size, reticleX, reticleY;
    };
    for (const Size s : {Size{16, 4, 4}, Size{32, 16, 16}, Size{48, 24, 24}}) {
        SCOPED_TRACE(s.size);
        const int n = s.size;
        HICON icon = static_cast<HICON>(
            ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN), IMAGE_ICON, n, n, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP colour{};
        ::GetObjectA(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, n);
        EXPECT_EQ(colour.bmHeight, n);

        const DrawnIcon drawn(icon, n);
        // Pixels that are neither opaque nor fully transparent count as partial: the soft edges
        // that alpha blending produces.
        int opaque = 0, partial = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if (drawn.Opaque(x, y))
                    ++opaque;
                else if (!drawn.Transparent(x, y))
                    ++partial;
            }
        // A picture with a shape of its own: neither empty nor a filled square, with soft edges.
        EXPECT_GT(opaque, n * n / 4);
        // For n = 16 that means more than 64 and fewer than 230 opaque pixels out of 256, since 16
        // * 16 * 9 / 10 truncates 230.4.
        EXPECT_LT(opaque, n * n * 9 / 10);
        EXPECT_GT(partial, 0);
        for (const POINT corner : {POINT{0, 0}, POINT{n - 1, 0}, POINT{0, n - 1}, POINT{n - 1, n - 1}})
            EXPECT_TRUE(drawn.Transparent(corner.x, corner.y)) << corner.x << "," << corner.y;
        const COLORREF reticle = drawn.onBlack.At(s.reticleX, s.reticleY);
        // The reticle point, read over black, must be strongly red: red above 170, and green and
        // blue below 60.
        EXPECT_TRUE(GetRValue(reticle) > 170 && GetGValue(reticle) < 60 && GetBValue(reticle) < 60) << std::hex << reticle;

        // The mask for drawing without alpha: set where the picture is transparent.
        EXPECT_EQ(BitmapPixel(info.hbmMask, 0, 0), RGB(255, 255, 255));
        // The mask is clear where the picture is opaque, as at the reticle point.
        EXPECT_EQ(BitmapPixel(info.hbmMask, s.reticleX, s.reticleY), RGB(0, 0, 0));

        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);
    }
}

// Every icon's images are its own: scripts compiled apart would each number their icon images from
// 1, and the linker would keep the clashing images side by side.
TEST(ProgramIcons, EachIconShowsItsOwnPictureAt16Pixels) {
    // One pixel per icon, drawn at 16 pixels over black, must have its exact colour; the main
    // icon's probe is the reticle point of the 16-pixel layout above.
    struct Probe {
        int id;
        POINT at;
        COLORREF colour;
    };
    for (const Probe p : {Probe{IDI_MAIN, {4, 4}, RGB(236, 34, 30)}, Probe{IDI_TEST_SOUND, {5, 7}, RGB(255, 0, 0)},
                          Probe{IDI_BROWSE, {5, 9}, RGB(255, 255, 0)}}) {
        SCOPED_TRACE(p.id);
        HICON icon = static_cast<HICON>(
            ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(p.id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr);
        const DrawnIcon drawn(icon, 16);
        EXPECT_EQ(drawn.onBlack.At(p.at.x, p.at.y), p.colour);
        ::DestroyIcon(icon);
    }
}

// Reads one string from the version table whose key is language 0x0409 with code page 0x04B0,
// which is 1200, the pair that the Translation check at the end expects.
std::string VersionString(const std::vector<char>& block, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
    // A missing key or a null value yields the text (none), which the presence checks compare
    // against.
    if (!::VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return "(none)";
    return std::string(value, strnlen(value, length));
}

TEST(VersionInfo, ReadsBackFromTheProgramFile) {
    char path[MAX_PATH];
    // A null module gives the path of the running test program, whose version resource is under
    // test.
    ASSERT_GT(::GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    const DWORD size = ::GetFileVersionInfoSizeA(path, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoA(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(7, 3));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(7, 3));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    struct Entry {
        const char* name;
        const char* value;
    };
    for (const Entry e :
         {Entry{"FileDescription", "Ravok Tarvo - companion for the Pogo marble game"}, Entry{"FileVersion", "3.7.0.0"},
          Entry{"InternalName", "RavokTarvo"}, Entry{"OriginalFilename", "RavokTarvo.exe"}, Entry{"ProductName", "Ravok Tarvo"},
          Entry{"ProductVersion", "3.7"}})
        EXPECT_EQ(VersionString(block, e.name), e.value) << e.name;
    for (const char* name : {"CompanyName", "LegalCopyright"}) EXPECT_NE(VersionString(block, name), "(none)") << name;

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes, and each entry is a language word followed by a code-page word, so
    // at least 4 bytes means one pair.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x409);
    EXPECT_EQ(translation[1], 1200);
}

#ifdef TARVO_PROGRAM_EXE
// The program's file carries the manifest beside the resources tested above; the test program
// carries none, so that it never asks for administrator rights.
TEST(ProgramResources, OnlyTheProgramCarriesTheManifest) {
    // Maps the program file for its resources only, without running any of its code.
    HMODULE program = ::LoadLibraryExA(TARVO_PROGRAM_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr) << TARVO_PROGRAM_EXE;
    HRSRC manifest = ::FindResourceA(program, MAKEINTRESOURCEA(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    const std::string text(static_cast<const char*>(::LockResource(::LoadResource(program, manifest))),
                           ::SizeofResource(program, manifest));
    EXPECT_NE(text.find("level=\"requireAdministrator\""), std::string::npos);
    struct Resource {
        int id;
        LPCSTR type;
    };
    for (const Resource r :
         {Resource{IDD_MAIN_DIALOG, RT_DIALOG}, Resource{IDR_MAIN_MENU, RT_MENU}, Resource{IDR_TRAY_MENU, RT_MENU},
          Resource{IDI_MAIN, RT_GROUP_ICON}, Resource{IDD_PROGRAM_OPTIONS, RT_DIALOG}, Resource{1, RT_VERSION}})
        EXPECT_NE(::FindResourceA(program, MAKEINTRESOURCEA(r.id), r.type), nullptr) << r.id;
    ::FreeLibrary(program);

    // A null module searches the test program's own file, which must have no manifest with
    // identifier 1.
    EXPECT_EQ(::FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_MANIFEST), nullptr);
}
#endif

}  // namespace
