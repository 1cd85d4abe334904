// The About box and the companion layer under Wine: the box's controls and notices, the links it
// draws, the hand cursor over them and what a click opens; the pages, the instructions and the
// bug-report window of the companion layer. Nothing is mocked: pages go through the shell to a
// browser stand-in. Wine's ShellExecute hands an address to winebrowser, which runs the programs
// listed in HKCU\Software\Wine\WineBrowser "Browsers"; the tests list a shell script there that
// writes down each address it is given.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/about_dialog_win.h"
#include "app/companion.h"
#include "app/companion_win.h"
#include "app/config_win.h"
#include "app/web_addresses.h"
#include "res/resource.h"
#include "screen/mouse_win.h"
#include "tests/win/browser_stand_in.h"
#include "tests/win/dib.h"
#include "tests/win/test_window.h"

namespace {

using Lines = std::vector<std::string>;

// The texts of a window's static controls, top to bottom (a message box's text is one).
std::string StaticTexts(HWND window) {
    std::string texts;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (WindowClassName(child) == "Static") texts += WindowText(child) + "\n";
    return texts;
}

// The thread's visible dialog-class windows (message boxes and common dialogs).
std::vector<HWND> VisibleDialogs() {
    std::vector<HWND> dialogs;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) WINAPI -> BOOL {
            if (::IsWindowVisible(window) && WindowClassName(window) == "#32770")
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

void PressCommand(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// ---------------------------------------------------------------------------------------------
// The About box

// The box opened modeless at a fixed place on the screen, in front, painted.
class AboutBox : public CAboutDlg {
public:
    bool Open() {
        if (!Create()) return false;
        Show();
        return true;
    }
    void Show() const {
        ::SetWindowPos(m_hWnd, HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetForegroundWindow(m_hWnd);
        ::UpdateWindow(m_hWnd);
        PumpMessages();
    }
    HWND Item(int id) const { return GetDlgItem(id); }
    RECT ScreenRect(int id) const {
        RECT r{};
        ::GetWindowRect(Item(id), &r);
        return r;
    }
    POINT Centre(int id) const {
        const RECT r = ScreenRect(id);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A rectangle in dialog units as the box maps it to client pixels.
    RECT Dlu(int x, int y, int w, int h) const {
        RECT r{x, y, w, h};
        ::MapDialogRect(m_hWnd, &r);
        return {r.left, r.top, r.left + r.right, r.top + r.bottom};
    }
    HFONT ItemFont(int id) const { return reinterpret_cast<HFONT>(::SendMessageA(Item(id), WM_GETFONT, 0, 0)); }
};

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

TEST(AboutBoxWin, WindowAndControlsAreAsTheTemplateSays) {
    AboutBox box;
    ASSERT_TRUE(box.Create());
    EXPECT_EQ(WindowText(box.m_hWnd), "About Ravok Tarvo");
    const DWORD style = ::GetWindowLongA(box.m_hWnd, GWL_STYLE);
    for (DWORD bit : {DWORD{WS_POPUP}, DWORD{WS_CAPTION}, DWORD{WS_SYSMENU}, DWORD{DS_MODALFRAME}})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    for (DWORD bit : {DWORD{WS_CHILD}, DWORD{WS_MINIMIZEBOX}, DWORD{WS_MAXIMIZEBOX}, DWORD{WS_THICKFRAME}})
        EXPECT_EQ(style & bit, 0u) << std::hex << bit;
    RECT client{};
    ::GetClientRect(box.m_hWnd, &client);
    EXPECT_EQ(RectText(client), RectText(box.Dlu(0, 0, 237, 140)));
    LOGFONTA font{};
    ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(box.m_hWnd, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");

    struct Expected {
        int id;
        const char* className;
        const char* text;  // null: not compared (the icon's; the notices', which the box sets)
        int x, y, w, h;
        DWORD type;   // SS_ or BS_ type
        DWORD flags;  // further style bits that must be set
        bool visible;
    };
    const Expected controls[] = {
        {-1, "Static", nullptr, 11, 17, 20, 20, SS_ICON, 0, true},
        {-1, "Static", "Ravok Tarvo 3.7 - Pogo version", 40, 10, 119, 8, SS_LEFT, SS_NOPREFIX, true},
        {-1, "Static", "Copyright (C) The Ravok Tarvo developers.\nAll rights reserved.", 40, 25, 181, 25, SS_LEFT, 0, true},
        {IDOK, "Button", "OK", 180, 7, 50, 14, BS_DEFPUSHBUTTON, WS_TABSTOP, true},
        {-1, "Static", "Contact", 9, 51, 88, 8, SS_CENTER, 0, true},
        {-1, "Static", "Website", 137, 51, 88, 8, SS_CENTER, 0, true},
        {IDC_WEBSITE_LINK, "Static", "", 141, 61, 89, 11, SS_LEFT, WS_BORDER, false},
        {IDC_CONTACT_LINK, "Static", "", 7, 61, 110, 11, SS_LEFT, WS_BORDER, false},
        {IDC_LEGAL_NOTICE, "Static", nullptr, 17, 74, 203, 24, SS_CENTER, SS_SUNKEN, true},
        {IDC_TRADEMARK_NOTICE, "Static", nullptr, 17, 99, 203, 37, SS_CENTER, SS_SUNKEN, true},
    };
    HWND child = ::GetWindow(box.m_hWnd, GW_CHILD);
    for (const Expected& c : controls) {
        SCOPED_TRACE(testing::Message() << "control " << c.id << " at " << c.x << "," << c.y);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(::GetDlgCtrlID(child), c.id);
        EXPECT_EQ(WindowClassName(child), c.className);
        if (c.text) {
            EXPECT_EQ(WindowText(child), c.text);
        }
        const DWORD childStyle = ::GetWindowLongA(child, GWL_STYLE);
        const DWORD typeMask = std::string(c.className) == "Button" ? BS_TYPEMASK : SS_TYPEMASK;
        EXPECT_EQ(childStyle & typeMask, c.type);
        // The dialog manager draws a control's WS_BORDER as a sunken edge.
        const DWORD border = (::GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? WS_BORDER : 0;
        EXPECT_EQ((childStyle | border) & c.flags, c.flags);
        EXPECT_EQ((childStyle & WS_VISIBLE) != 0, c.visible);
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, box.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        const RECT expected = box.Dlu(c.x, c.y, c.w, c.h);
        if (c.type == SS_ICON) {
            // An icon control takes its icon's size.
            EXPECT_EQ(r.left, expected.left);
            EXPECT_EQ(r.top, expected.top);
            EXPECT_NE(::SendMessageA(child, STM_GETICON, 0, 0), 0);
        } else {
            EXPECT_EQ(RectText(r), RectText(expected));
        }
        child = ::GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "a control more than the template's ten";
}

TEST(AboutBoxWin, NoticesGetTheirTextsAndOneSmallFontThatGoesWithTheBox) {
    HFONT font = nullptr;
    {
        // As the box opens, before it is shown or painted.
        AboutBox box;
        ASSERT_TRUE(box.Create());
        ASSERT_FALSE(::IsWindowVisible(box.m_hWnd));
        const std::string legal = WindowText(box.Item(IDC_LEGAL_NOTICE));
        const std::string trademarks = WindowText(box.Item(IDC_TRADEMARK_NOTICE));
        for (const char* word : {"Reproduc", "distribut", "permission"}) EXPECT_NE(legal.find(word), std::string::npos) << word;
        for (const char* word : {"Pogo", "Glimmerix", "trademarks", "not affiliated"})
            EXPECT_NE(trademarks.find(word), std::string::npos) << word;

        font = box.ItemFont(IDC_LEGAL_NOTICE);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(box.ItemFont(IDC_TRADEMARK_NOTICE), font);
        LOGFONTA made{};
        ASSERT_EQ(::GetObjectA(font, sizeof made, &made), static_cast<int>(sizeof made));
        EXPECT_EQ(made.lfHeight, 11);
        EXPECT_EQ(made.lfWidth, 5);
        EXPECT_EQ(made.lfWeight, 200);
        EXPECT_EQ(made.lfCharSet, DEFAULT_CHARSET);
        EXPECT_FALSE(made.lfItalic || made.lfUnderline || made.lfStrikeOut);
        EXPECT_STREQ(made.lfFaceName, "");

        // Paints keep the font and the texts.
        box.Show();
        for (int i = 0; i < 3; ++i) {
            ::InvalidateRect(box.m_hWnd, nullptr, TRUE);
            ::UpdateWindow(box.m_hWnd);
        }
        EXPECT_EQ(box.ItemFont(IDC_LEGAL_NOTICE), font);
        EXPECT_EQ(box.ItemFont(IDC_TRADEMARK_NOTICE), font);
        EXPECT_EQ(WindowText(box.Item(IDC_LEGAL_NOTICE)), legal);
        EXPECT_NE(::GetObjectType(font), 0u);
    }
    EXPECT_EQ(::GetObjectType(font), 0u) << "the notices' font outlives the box";
}

// Which pixels of a picture differ from the background: ink.
std::vector<bool> InkOf(const Dib32& picture, COLORREF background) {
    std::vector<bool> ink(size_t(picture.width()) * size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink[size_t(y) * size_t(picture.width()) + size_t(x)] = picture.At(x, y) != background;
    return ink;
}

TEST(AboutBoxWin, NoticesShowWholeInTheirStatics) {
    AboutBox box;
    ASSERT_TRUE(box.Open());
    for (int id : {IDC_LEGAL_NOTICE, IDC_TRADEMARK_NOTICE}) {
        SCOPED_TRACE(id);
        HWND notice = box.Item(id);
        RECT client{};
        ::GetClientRect(notice, &client);
        // The static's own drawing: its text in its font, centred and wrapped at its client width.
        // Drawn here unclipped in a larger picture, so that ink beyond the client area shows. Some
        // fonts draw wider than they measure (Wine's with this one), and the static then cuts its
        // lines at the right edge.
        constexpr int kMargin = 40;
        const int width = client.right, height = client.bottom;
        Dib32 unclipped(width + 2 * kMargin, height + 2 * kMargin, RGB(255, 255, 255));
        {
            MemoryDC dc(nullptr);
            dc.SelectBitmap(unclipped.Get());
            SelectObjectGuard font(dc.Get(), box.ItemFont(id));
            ::SetBkMode(dc.Get(), TRANSPARENT);
            RECT area{kMargin, kMargin, kMargin + width, kMargin + height};
            const std::string text = WindowText(notice);
            ::DrawTextA(dc.Get(), text.c_str(), -1, &area, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP);
        }
        const std::vector<bool> drawn = InkOf(unclipped, RGB(255, 255, 255));
        int outside = 0, inside = 0;
        for (int y = 0; y < unclipped.height(); ++y)
            for (int x = 0; x < unclipped.width(); ++x) {
                if (!drawn[size_t(y) * size_t(unclipped.width()) + size_t(x)]) continue;
                const bool in = x >= kMargin && x < kMargin + width && y >= kMargin && y < kMargin + height;
                (in ? inside : outside)++;
            }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0) << "pixels of the text beyond the static's " << width << " x " << height;

        // That drawing is what the static shows.
        const auto shown = DrawnClientPixels(notice);
        const std::vector<bool> seen = InkOf(*shown, shown->At(0, 0));
        int differ = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                differ += seen[size_t(y) * size_t(width) + size_t(x)] !=
                          drawn[size_t(y + kMargin) * size_t(unclipped.width()) + size_t(x + kMargin)];
        EXPECT_EQ(differ, 0);
    }
}

// How a link text lies on the screen: the blue pixels of a rectangle.
struct BlueInk {
    int count = 0;
    int left = INT_MAX, right = -1, top = INT_MAX;
};

BlueInk BlueIn(const RECT& area) {
    const auto picture = ScreenPixels(area);
    BlueInk ink;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            if (picture->At(x, y) != RGB(0, 0, 255)) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
        }
    return ink;
}

TEST(AboutBoxWin, LinkTextsAreDrawnBlueCentredAtTheTopOfTheirAreas) {
    AboutBox box;
    ASSERT_TRUE(box.Open());
    WaitPumping(100);
    for (int id : {IDC_WEBSITE_LINK, IDC_CONTACT_LINK}) {
        SCOPED_TRACE(id);
        const RECT area = box.ScreenRect(id);
        const BlueInk ink = BlueIn(area);
        ASSERT_GT(ink.count, 20);
        const int width = area.right - area.left;
        // Centred: as much room on the left as on the right (a pixel's rounding either way).
        EXPECT_LE(std::abs(ink.left - (width - 1 - ink.right)), 2) << ink.left << ".." << ink.right << " of " << width;
        EXPECT_GT(ink.left, 0) << "the text is wider than its area";
        EXPECT_LE(ink.top, 4);
    }
    // Nothing blue in the gap between the two areas.
    const RECT contact = box.ScreenRect(IDC_CONTACT_LINK), website = box.ScreenRect(IDC_WEBSITE_LINK);
    EXPECT_EQ(BlueIn({contact.right, contact.top, website.left, website.bottom}).count, 0);
}

// Moves the real cursor and lets the box see it.
void PointAt(POINT p) {
    ::SetCursorPos(p.x, p.y);
    WaitPumping(150);
}

TEST(AboutBoxWin, TheHandShowsOnlyOverTheTwoLinkAreas) {
    AboutBox box;
    ASSERT_TRUE(box.Open());
    const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND), arrow = ::LoadCursor(nullptr, IDC_ARROW);
    const RECT website = box.ScreenRect(IDC_WEBSITE_LINK), contact = box.ScreenRect(IDC_CONTACT_LINK);
    const RECT legal = box.ScreenRect(IDC_LEGAL_NOTICE);
    struct Case {
        const char* where;
        POINT point;
        bool hand;
    } cases[] = {
        {"web-site link", box.Centre(IDC_WEBSITE_LINK), true},
        {"between the links", {(contact.right + website.left) / 2, website.top + 5}, false},
        {"contact link", box.Centre(IDC_CONTACT_LINK), true},
        {"contact link's top-left pixel", {contact.left, contact.top}, true},
        {"just below the contact link", {contact.left + 10, contact.bottom}, false},
        {"web-site link's bottom-right pixel", {website.right - 1, website.bottom - 1}, true},
        {"just right of the web-site link", {website.right, website.top + 5}, false},
        {"legal notice", {(legal.left + legal.right) / 2, (legal.top + legal.bottom) / 2}, false},
        {"web-site link again", box.Centre(IDC_WEBSITE_LINK), true},
        {"OK button", box.Centre(IDOK), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        PointAt(c.point);
        ASSERT_EQ(::GetAncestor(::WindowFromPoint(c.point), GA_ROOT), box.m_hWnd) << "the point is not on the box";
        EXPECT_EQ(::GetCursor(), c.hand ? hand : arrow);
    }
}

// A left click of the real mouse at a screen point.
void ClickAt(HWND window, POINT p) {
    RECT outer{};
    ::GetWindowRect(window, &outer);
    const int x = p.x - outer.left, y = p.y - outer.top;
    Click(window, x, y, x + 1, y + 1, 0, false, 0, 0);
    WaitPumping(100);
}

TEST(AboutBoxWin, EachLinkOpensItsPageAndAClickElsewhereOpensNothing) {
    BrowserStandIn browser;
    ASSERT_TRUE(browser.Ready()) << "not under Wine?";
    AboutBox box;
    ASSERT_TRUE(box.Open());
    const RECT website = box.ScreenRect(IDC_WEBSITE_LINK), contact = box.ScreenRect(IDC_CONTACT_LINK);
    // Elsewhere: beside each link, below one, and on the notices.
    for (POINT p : {POINT{website.left - 2, website.top + 4}, POINT{contact.right, contact.top + 4},
                    POINT{contact.left + 20, contact.bottom + 1}, box.Centre(IDC_TRADEMARK_NOTICE)})
        ClickAt(box.m_hWnd, p);
    ClickAt(box.m_hWnd, box.Centre(IDC_WEBSITE_LINK));
    ASSERT_TRUE(browser.WaitFor(1));
    EXPECT_EQ(browser.Opened(), Lines{kHomePageUrl});
    ClickAt(box.m_hWnd, box.Centre(IDC_CONTACT_LINK));
    ASSERT_TRUE(browser.WaitFor(2));
    EXPECT_EQ(browser.Opened(), (Lines{kHomePageUrl, kSupportPageUrl}));
    EXPECT_NE(box.m_hWnd, nullptr) << "a click closed the box";
}

// The modal run, as the main window's About command does it.
struct ModalRun {
    HWND box = nullptr;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    HFONT font = nullptr;
};
ModalRun g_modal;

void CALLBACK CloseAboutWithOk(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = ::FindWindowA("#32770", "About Ravok Tarvo");
    if (!box || !::IsWindowVisible(box)) return;
    ::KillTimer(nullptr, timer);
    ::UpdateWindow(box);
    g_modal.box = box;
    g_modal.owner = ::GetWindow(box, GW_OWNER);
    g_modal.ownerEnabled = ::IsWindowEnabled(g_modal.owner) != FALSE;
    g_modal.font = reinterpret_cast<HFONT>(::SendDlgItemMessageA(box, IDC_LEGAL_NOTICE, WM_GETFONT, 0, 0));
    PressCommand(box, IDOK);
}

TEST(AboutBoxWin, RunsModallyOverItsOwnerAndOkEndsIt) {
    TestWindow main({300, 300, 600, 500}, WS_POPUP | WS_VISIBLE);
    CWnd mainWnd;
    mainWnd.m_hWnd = main.hwnd();
    g_modal = {};
    {
        CAboutDlg box(&mainWnd);
        ::SetTimer(nullptr, 0, 50, CloseAboutWithOk);
        EXPECT_EQ(box.DoModal(), IDOK);
        EXPECT_FALSE(::IsWindow(g_modal.box));
    }
    mainWnd.m_hWnd = nullptr;
    ASSERT_NE(g_modal.box, nullptr);
    EXPECT_EQ(g_modal.owner, main.hwnd());
    EXPECT_FALSE(g_modal.ownerEnabled);
    EXPECT_TRUE(::IsWindowEnabled(main.hwnd()));
    ASSERT_NE(g_modal.font, nullptr);
    EXPECT_EQ(::GetObjectType(g_modal.font), 0u);
}

// ---------------------------------------------------------------------------------------------
// Pages and instructions

TEST(CompanionWin, RequestAFeatureAndForumOpenTheirPagesInTheBrowser) {
    BrowserStandIn browser;
    ASSERT_TRUE(browser.Ready()) << "not under Wine?";
    RequestAFeature();
    ASSERT_TRUE(browser.WaitFor(1));
    Forum();
    ASSERT_TRUE(browser.WaitFor(2));
    EXPECT_EQ(browser.Opened(), (Lines{kFeatureRequestUrl, kForumUrl}));
}

// What a message box said, and that it was closed.
std::string g_messageCaption;
std::string g_messageText;

void CALLBACK ReadAndCloseMessageBox(HWND, UINT, UINT_PTR timer, DWORD) {
    for (HWND dialog : VisibleDialogs()) {
        if (WindowText(dialog) != g_messageCaption) continue;
        ::KillTimer(nullptr, timer);
        g_messageText = StaticTexts(dialog);
        PressCommand(dialog, IDOK);
        return;
    }
}

// Runs `action`, reading and closing the message box with the caption that it shows; the box's
// text, or "" when none came.
template <class Action>
std::string MessageFrom(const char* caption, Action action) {
    g_messageCaption = caption;
    g_messageText.clear();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ReadAndCloseMessageBox);
    action();
    ::KillTimer(nullptr, timer);
    return g_messageText;
}

TEST(CompanionWin, HelpFileOpensTheInstructionsInstalledBesideTheProgram) {
#ifndef TARVO_PROGRAM_EXE
    GTEST_SKIP() << "the build has no program";
#else
    std::string program = TARVO_PROGRAM_EXE;
    if (!program.empty() && program[0] == '/') program = "Z:" + program;  // the build tree, as Wine sees it
    for (char& c : program)
        if (c == '/') c = '\\';
    const std::string installed = program.substr(0, program.rfind('\\') + 1) + "RavokTarvo.html";
    ASSERT_TRUE(FileExists(installed)) << "the build did not put the instructions beside the program: " << installed;
    const std::string page = ReadFileText(installed);
    EXPECT_NE(page.find("<title>Ravok Tarvo"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);

    // HelpFile looks beside the running program: this test program.
    const std::string here = GetAppDirectory() + "\\RavokTarvo.html";
    ASSERT_FALSE(FileExists(here)) << "left over: " << here;
    BrowserStandIn browser;
    ASSERT_TRUE(browser.Ready()) << "not under Wine?";

    std::string said = MessageFrom("Ravok Tarvo", [] { HelpFile(); });
    EXPECT_NE(said.find("not found"), std::string::npos) << said;
    EXPECT_NE(said.find(here), std::string::npos) << said;

    ASSERT_TRUE(::CopyFileA(installed.c_str(), here.c_str(), TRUE));
    {
        // A machine where nothing opens web pages.
        RegistryValueOverride noAssociation(HKEY_CLASSES_ROOT, ".html", nullptr, nullptr);
        said = MessageFrom("Ravok Tarvo", [] { HelpFile(); });
        EXPECT_NE(said.find("No program could open"), std::string::npos) << said;
        EXPECT_NE(said.find(here), std::string::npos) << said;
    }
    {
        // Web pages open in the browser, as on a usual machine.
        RegistryValueOverride association(HKEY_CLASSES_ROOT, ".html", nullptr, "htmlfile");
        ASSERT_TRUE(association.ok());
        said = MessageFrom("Ravok Tarvo", [] { HelpFile(); });
        EXPECT_EQ(said, "");
        ASSERT_TRUE(browser.WaitFor(1));
        EXPECT_EQ(browser.Opened(), Lines{"file://" + UnixPath(here)});
    }
    ::DeleteFileA(here.c_str());
#endif
}

// ---------------------------------------------------------------------------------------------
// The bug-report window

// The open bug-report window, as the main window's monitor looks for it.
HWND BugReportWindow() {
    return ::FindWindowA("libKVDlg", "Send Bug Report");
}

int BugReportWindowCount() {
    int count = 0;
    ::EnumWindows(
        [](HWND window, LPARAM counter) WINAPI -> BOOL {
            if (WindowClassName(window) == "libKVDlg") ++*reinterpret_cast<int*>(counter);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// Each test starts and ends without a bug-report window.
class BugReportWin : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BugReportWindow(), nullptr); }
    void TearDown() override {
        if (HWND window = BugReportWindow()) ::SendMessageA(window, WM_CLOSE, 0, 0);
        PumpMessages();
    }
};

TEST_F(BugReportWin, OneWindowShowsTheVersionTheGameWindowAndTheSource) {
    TestWindow main({40, 40, 300, 300}, WS_POPUP | WS_VISIBLE, "TarvoTestWindow", "Ravok Tarvo 3.7 - Pogo version");
    TestWindow game({320, 40, 900, 600}, WS_POPUP | WS_VISIBLE, "TarvoTestWindow", "Glimmerix - Pogo - Test Browser");
    ::SetForegroundWindow(main.hwnd());
    PumpMessages();

    BugReport("hlpmenu", game.hwnd());
    PumpMessages();
    HWND report = BugReportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(::GetAncestor(report, GA_PARENT), ::GetDesktopWindow()) << "not a top-level window";
    EXPECT_TRUE(::IsWindowVisible(report));
    EXPECT_EQ(::GetWindow(report, GW_OWNER), main.hwnd()) << "owned by the window that asked, so it stays above it";
    EXPECT_EQ(::GetForegroundWindow(), report);
    EXPECT_EQ(WindowText(::GetDlgItem(report, IDC_REPORT_VERSION)), "3.7");
    EXPECT_EQ(WindowText(::GetDlgItem(report, IDC_REPORT_GAME_WINDOW)), "Glimmerix - Pogo - Test Browser");
    EXPECT_EQ(WindowText(::GetDlgItem(report, IDC_REPORT_SOURCE)), "hlpmenu");
    for (int id : {IDC_REPORT_VERSION, IDC_REPORT_GAME_WINDOW, IDC_REPORT_SOURCE})
        EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(report, id), GWL_STYLE) & ES_READONLY) << id;
    HWND description = ::GetDlgItem(report, IDC_REPORT_TEXT);
    EXPECT_EQ(WindowText(description), "");
    EXPECT_TRUE(::GetWindowLongA(description, GWL_STYLE) & ES_MULTILINE);
    EXPECT_EQ(::GetFocus(), description);
    EXPECT_NE(WindowText(::GetDlgItem(report, IDC_REPORT_NOTE)).find(kSupportEmailText), std::string::npos);

    // A second call brings the same window to the front and changes nothing in it.
    ::SetWindowTextA(description, "kept");
    ::SetForegroundWindow(main.hwnd());
    PumpMessages();
    BugReport("another", nullptr);
    PumpMessages();
    EXPECT_EQ(BugReportWindow(), report);
    EXPECT_EQ(BugReportWindowCount(), 1);
    EXPECT_EQ(::GetForegroundWindow(), report);
    EXPECT_EQ(WindowText(description), "kept");
    EXPECT_EQ(WindowText(::GetDlgItem(report, IDC_REPORT_SOURCE)), "hlpmenu");

    // Close ends it; the next report is a new window, here without a game window.
    PressCommand(report, IDCANCEL);
    PumpMessages();
    EXPECT_FALSE(::IsWindow(report));
    EXPECT_EQ(BugReportWindow(), nullptr);
    BugReport("hlpmenu", nullptr);
    PumpMessages();
    report = BugReportWindow();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(WindowText(::GetDlgItem(report, IDC_REPORT_GAME_WINDOW)), "no game window found");
    EXPECT_EQ(WindowText(::GetDlgItem(report, IDC_REPORT_TEXT)), "");
}

// One key pressed and released on the real keyboard, with Shift held when asked.
void PressKey(WORD key, bool shift = false) {
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // A plain loop, like the main window's for windows other than its own: no IsDialogMessage.
    WaitPumping(150);
}

TEST_F(BugReportWin, KeyboardMovesBetweenControlsAndEscapeCloses) {
    BugReport("hlpmenu", nullptr);
    PumpMessages();
    HWND report = BugReportWindow();
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(::GetForegroundWindow(), report);
    HWND description = ::GetDlgItem(report, IDC_REPORT_TEXT);
    ASSERT_EQ(::GetFocus(), description);

    PressKey('A');
    PressKey(VK_RETURN);  // a new line, not the default button
    PressKey('B');
    EXPECT_EQ(WindowText(description), "a\r\nb");
    EXPECT_EQ(BugReportWindow(), report);

    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(report, IDC_REPORT_VERSION)) << "Tab moves on";
    EXPECT_EQ(WindowText(description), "a\r\nb") << "Tab went into the text";
    PressKey(VK_TAB, true);
    EXPECT_EQ(::GetFocus(), description) << "Shift+Tab moves back";

    // Escape closes, from the text box too.
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(report));
    EXPECT_EQ(BugReportWindow(), nullptr);
}

// Drives the dialogs that "Save report..." opens: the file-save dialog gets `name` typed in and
// Save (or Cancel when the name is empty), a question whether to replace a file gets Yes, and the
// program's message box is read and closed.
struct SaveDriver {
    std::string name;
    bool named = false;
    bool askedToReplace = false;
    std::string message;
};
SaveDriver g_save;

void CALLBACK DriveSaveDialogs(HWND, UINT, UINT_PTR, DWORD) {
    for (HWND dialog : VisibleDialogs()) {
        if (WindowText(dialog) == "Send Bug Report") {
            g_save.message = StaticTexts(dialog);
            PressCommand(dialog, IDOK);
        } else if (::GetDlgItem(dialog, IDYES)) {
            g_save.askedToReplace = true;
            PressCommand(dialog, IDYES);
        } else if (!g_save.named && ::IsWindowEnabled(dialog)) {
            // The explorer-style dialog's name box is combo 0x47c; older layouts have edit 0x480.
            g_save.named = true;
            if (g_save.name.empty()) {
                PressCommand(dialog, IDCANCEL);
                continue;
            }
            if (!::SetDlgItemTextA(dialog, 0x47c, g_save.name.c_str())) ::SetDlgItemTextA(dialog, 0x480, g_save.name.c_str());
            PressCommand(dialog, IDOK);
        }
    }
}

void SaveReport(HWND report, const std::string& name) {
    g_save = {};
    g_save.name = name;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, DriveSaveDialogs);
    ::SendMessageA(report, WM_COMMAND, MAKEWPARAM(IDC_SAVE_REPORT, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(report, IDC_SAVE_REPORT)));
    ::KillTimer(nullptr, timer);
}

TEST_F(BugReportWin, SaveWritesTheReportAndAFailedWriteIsReported) {
    TestWindow game({320, 40, 900, 600}, WS_POPUP | WS_VISIBLE, "TarvoTestWindow", "Glimmerix - Pogo - Test Browser");
    BugReport("hlpmenu", game.hwnd());
    PumpMessages();
    HWND report = BugReportWindow();
    ASSERT_NE(report, nullptr);
    ::SetDlgItemTextA(report, IDC_REPORT_TEXT, "The arrow stayed on one ball.\r\nThen the window froze.");
    const std::string path = TempPath("tarvo_report") + ".txt";
    ::DeleteFileA(path.c_str());

    SaveReport(report, "");
    EXPECT_TRUE(g_save.named) << "no save dialog";
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(g_save.message, "");

    SaveReport(report, path);
    EXPECT_FALSE(g_save.askedToReplace);
    EXPECT_EQ(g_save.message, "") << "no message for a good write";
    const std::string expected = BugReportText(
        {"3.7", "Glimmerix - Pogo - Test Browser", "hlpmenu", "The arrow stayed on one ball.\r\nThen the window froze."});
    EXPECT_EQ(ReadFileText(path), expected);
    EXPECT_EQ(WindowText(::GetDlgItem(report, IDC_REPORT_NOTE)), "Saved to " + path);

    // The file held open by another writer: the write fails and says where.
    ::SetDlgItemTextA(report, IDC_REPORT_TEXT, "changed");
    HANDLE held = ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SaveReport(report, path);
    ::CloseHandle(held);
    EXPECT_TRUE(g_save.askedToReplace);
    EXPECT_NE(g_save.message.find("could not be saved"), std::string::npos) << g_save.message;
    EXPECT_NE(g_save.message.find(path), std::string::npos) << g_save.message;
    EXPECT_EQ(ReadFileText(path), expected);
    EXPECT_TRUE(::IsWindow(report)) << "the window stays for another try";
    ::DeleteFileA(path.c_str());
}

}  // namespace
