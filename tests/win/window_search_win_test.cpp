// The window filter and the child-window searches on real windows.
#include "screen/window_search_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/win/test_window.h"

namespace {

// Whether CollectTopWindows lists the window; the list starts empty, so the returned count must
// equal the list's size.
bool Listed(HWND window) {
    std::vector<HWND> list;
    const int count = CollectTopWindows(&list);
    EXPECT_EQ(count, static_cast<int>(list.size()));
    return std::find(list.begin(), list.end(), window) != list.end();
}

// A bare class for child windows; RegisterClassA's result is ignored, so a name that is already
// registered keeps its first registration.
void RegisterChildClass(const char* name) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

}  // namespace

TEST(WindowSearch, FilterKeepsOnlyBrowserLikeWindows) {
    // The cases expect that both sides exceed 450 x 400, the title is non-empty and not Microsoft
    // Store, and the window is not minimised. They also expect the class to hold neither Button
    // nor Qt5QWindow, compared case-sensitively, so TarvoBUTTONHost passes.
    struct Case {
        const char* what;
        int width, height;
        const char* className;
        const char* title;
        bool minimised;
        bool listed;
    } cases[] = {
        {"a titled window of 451 x 401", 451, 401, "TarvoSearchA", "Some browser", false, true},
        {"450 wide", 450, 800, "TarvoSearchA", "Some browser", false, false},
        {"400 high", 800, 400, "TarvoSearchA", "Some browser", false, false},
        {"a class holding Button", 600, 500, "MyButtonHost", "Some browser", false, false},
        {"a class holding Qt5QWindow", 600, 500, "Qt5QWindowIcon", "Some browser", false, false},
        {"titled Microsoft Store", 600, 500, "TarvoSearchA", "Microsoft Store", false, false},
        {"no title", 600, 500, "TarvoSearchA", "", false, false},
        {"minimised", 600, 500, "TarvoSearchA", "Some browser", true, false},
        {"the class names match case-sensitively", 600, 500, "TarvoBUTTONHost", "Some browser", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each window lives for one iteration only, so windows from earlier cases are destroyed
        // before the next list is taken.
        TestWindow w({20, 20, 20 + c.width, 20 + c.height}, WS_POPUP | WS_VISIBLE, c.className, c.title);
        if (c.minimised) {
            // Only the style bit is set, so the window keeps the case's size and only its
            // minimised state differs.
            SetWindowLongA(w.hwnd(), GWL_STYLE, GetWindowLongA(w.hwnd(), GWL_STYLE) | WS_MINIMIZE);
            PumpMessages();
        }
        EXPECT_EQ(Listed(w.hwnd()), c.listed);
    }
    // A hidden window is never listed.
    TestWindow hidden({20, 20, 700, 600}, WS_POPUP, "TarvoSearchA", "Hidden browser");
    // The constructor shows every window with SW_SHOWNOACTIVATE even without WS_VISIBLE, so this
    // one must be hidden again.
    ShowWindow(hidden.hwnd(), SW_HIDE);
    EXPECT_FALSE(Listed(hidden.hwnd()));
}

TEST(WindowSearch, CandidatesComeFrontToBack) {
    TestWindow back({30, 30, 700, 600}, WS_POPUP | WS_VISIBLE, "TarvoSearchA", "Back browser");
    TestWindow front({40, 40, 720, 620}, WS_POPUP | WS_VISIBLE, "TarvoSearchA", "Front browser");
    // Raising front explicitly, without activating it, fixes the z-order the test checks rather
    // than relying on creation order.
    SetWindowPos(front.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages();
    std::vector<HWND> list;
    CollectTopWindows(&list);
    const auto f = std::find(list.begin(), list.end(), front.hwnd());
    const auto b = std::find(list.begin(), list.end(), back.hwnd());
    ASSERT_NE(f, list.end());
    ASSERT_NE(b, list.end());
    // Comparing iterators compares positions, so front must come earlier in the list than back.
    EXPECT_LT(f, b);
    // The list is appended to, not emptied first.
    const size_t before = list.size();
    // The second call adds the same windows again, so the count doubles as long as no top-level
    // window appears or goes away in between.
    EXPECT_EQ(CollectTopWindows(&list), static_cast<int>(2 * before));
}

TEST(WindowSearch, ChildSearchesMatchTextAndClassNames) {
    RegisterChildClass("Chrome_RenderWidgetHostHWND");
    RegisterChildClass("Windows.UI.Core.CoreWindow");
    TestWindow top({50, 50, 750, 650}, WS_POPUP | WS_VISIBLE, "TarvoSearchA", "Parent");
    // Children are created in the order blank, tab, core, page, and the cases that expect the
    // first match rely on the searches visiting them in that order.
    HWND blank = top.AddChild("STATIC", "", 0, 0, 10, 10);
    HWND tab = top.AddChild("STATIC", "New Tab - MICROSOFT EDGE", 0, 10, 10, 10);
    HWND core = top.AddChild("Windows.UI.Core.CoreWindow", "Microsoft Edge", 0, 20, 10, 10);
    HWND page = top.AddChild("Chrome_RenderWidgetHostHWND", "Chrome Legacy Window", 0, 30, 10, 10);
    ASSERT_TRUE(blank && tab && core && page);
    HWND parent = top.hwnd();
    // With case-insensitive matching, Microsoft Edge hits tab's capital text first; with
    // case-sensitive matching, or with Tab excluded, the match moves on to core. With empty lists,
    // the text search skips blank's empty text and returns tab, while the class search returns
    // blank.
    struct Case {
        const char* what;
        bool byClass;
        std::vector<std::string> include, exclude;
        bool caseSensitive;
        HWND expected;
    } cases[] = {
        {"text in capitals, case-insensitive", false, {"Microsoft Edge"}, {}, false, tab},
        {"text in capitals, case-sensitive", false, {"Microsoft Edge"}, {}, true, core},
        {"text with an exclude", false, {"Edge"}, {"Tab"}, false, core},
        {"every include must hold", false, {"Chrome", "Window"}, {}, true, page},
        {"no lists: the first non-empty text", false, {}, {}, false, tab},
        {"nothing matches", false, {"Firefox"}, {}, false, nullptr},
        {"class, case-insensitive", true, {"chrome_renderwidgethosthwnd"}, {}, false, page},
        {"class, case-sensitive", true, {"chrome_renderwidgethosthwnd"}, {}, true, nullptr},
        {"class of the core window", true, {"Windows.UI.Core.CoreWindow"}, {}, false, core},
        {"no lists: the first class", true, {}, {}, false, blank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND found = c.byClass ? FindChildWindowMatchingClass(&parent, c.include, c.exclude, c.caseSensitive)
                                     : FindChildWindowMatchingText(&parent, c.include, c.exclude, c.caseSensitive);
        EXPECT_EQ(found, c.expected);
    }
    // The single-string forms also work: lowercase text matched case-insensitively finds tab, and
    // a null parent pointer finds nothing.
    EXPECT_EQ(FindChildWindowByText(&parent, "microsoft edge", false), tab);
    EXPECT_EQ(FindChildWindowByClass(&parent, "Chrome_RenderWidgetHostHWND", false), page);
    EXPECT_EQ(FindChildWindowByClass(nullptr, "Chrome_RenderWidgetHostHWND", false), nullptr);
}
