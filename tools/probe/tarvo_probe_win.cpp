// tarvo_probe: what the program's main window shows, for scripts and demos, read from the screen
// as a user would see it. Brings no window to the front.
//   tarvo_probe              prints status0= .. status4= (empty for an empty line, ? when
//                            unreadable), window=WxH (outer size) and playing=0|1
//   tarvo_probe --press ID   clicks the dialog's button ID, as a click on it reaches the dialog
//   tarvo_probe --close      asks the window to close
// Exit code 0 when the window was found, 1 when not, 2 for bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "res/resource.h"
#include "tools/probe/status_reader_win.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tarvo_probe [--press ID | --close]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int press = 0;
    bool close = false;
    if (argc == 3 && std::strcmp(argv[1], "--press") == 0) {
        press = std::atoi(argv[2]);
        if (press <= 0) return Usage();
    } else if (argc == 2 && std::strcmp(argv[1], "--close") == 0) {
        close = true;
    } else if (argc != 1) {
        return Usage();
    }

    HWND window = ::FindWindowA("#32770", "Ravok Tarvo 3.7 - Pogo version");
    if (!window) {
        std::printf("window not found\n");
        return 1;
    }
    if (press) {
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, press)));
        return 0;
    }
    if (close) {
        ::PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }

    const StatusReader reader;
    for (int slot = 0; slot < 5; ++slot) {
        const auto text = reader.Read(window, slot);
        std::printf("status%d=%s\n", slot, text ? text->c_str() : "?");
    }
    RECT outer{};
    ::GetWindowRect(window, &outer);
    std::printf("window=%ldx%ld\n", static_cast<long>(outer.right - outer.left), static_cast<long>(outer.bottom - outer.top));
    // The program disables both hint buttons while it plays.
    const bool playing =
        !::IsWindowEnabled(::GetDlgItem(window, IDC_SHOW_HINT)) && !::IsWindowEnabled(::GetDlgItem(window, IDC_PLAY_HINT));
    std::printf("playing=%d\n", playing ? 1 : 0);
    std::fflush(stdout);
    return 0;
}
