// tarvo_probe: what the program's main window shows, for scripts and demos, read from the screen
// as a user would see it. Brings no window to the front.
//   tarvo_probe                  prints status0= .. status4= (empty for an empty line, ? when
//                                unreadable), window=WxH (outer size) and playing=0|1
//   tarvo_probe --press BUTTON   clicks a button of the dialog, as a click on it reaches the
//                                dialog: autoplay, show-hint, play-hint, collapse, or a control id
//   tarvo_probe --close          asks the window to close
//   tarvo_probe --settings [KEY=VALUE ...]
//                                prints a settings file (Glimmerix.ini) with the defaults and the
//                                given entries changed; keys as in the file (PlaySpeed, AlwaysOnTop,
//                                SoundFile, fruits, ...), numbers in decimal. Needs no window.
// Exit code 0 when the window was found (or the settings printed), 1 when not, 2 for bad arguments.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "res/resource.h"
#include "tools/probe/status_reader_win.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tarvo_probe [--press autoplay|show-hint|play-hint|collapse|ID | --close |\n"
                 "                    --settings [KEY=VALUE ...]]\n");
    return 2;
}

// The main window's buttons that scripts press, by name.
constexpr struct {
    const char* name;
    int id;
} kButtons[] = {
    {"autoplay", IDC_AUTOPLAY},
    {"show-hint", IDC_SHOW_HINT},
    {"play-hint", IDC_PLAY_HINT},
    {"collapse", IDC_COLLAPSE},
};

// A button's name or its control id in decimal; 0 for anything else.
int ButtonId(const char* arg) {
    for (const auto& button : kButtons)
        if (std::strcmp(arg, button.name) == 0) return button.id;
    char* end = nullptr;
    const long id = std::strtol(arg, &end, 10);
    return *arg && *end == '\0' && id > 0 && id < 0x10000 ? static_cast<int>(id) : 0;
}

// Sets the entry "KEY=VALUE" of the key table in values; false for an unknown key or a number
// that is none.
bool SetEntry(SettingValues& values, std::string_view entry) {
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view name = entry.substr(0, equals);
    const std::string value(entry.substr(equals + 1));
    for (const SettingKey& key : SettingKeys) {
        std::string_view fileKey = key.key;
        if (!fileKey.empty() && fileKey.back() == ':') fileKey.remove_suffix(1);
        if (name != fileKey) continue;
        if (key.rule == SettingRule::Text) {
            values.*key.text = value;
            return true;
        }
        char* end = nullptr;
        errno = 0;
        const long long number = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return false;
        values.*key.number = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

int PrintSettings(int count, char** entries) {
    SettingValues values = DefaultSettingValues();
    for (int i = 0; i < count; ++i) {
        if (!SetEntry(values, entries[i])) {
            std::fprintf(stderr, "tarvo_probe: not a setting: %s\n", entries[i]);
            return Usage();
        }
    }
    // The text as it goes into the file: its CR LF line ends unchanged.
    const std::string text = SettingsFileText(values);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int press = 0;
    bool close = false;
    if (argc >= 2 && std::strcmp(argv[1], "--settings") == 0) return PrintSettings(argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "--press") == 0) {
        press = ButtonId(argv[2]);
        if (press == 0) return Usage();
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
