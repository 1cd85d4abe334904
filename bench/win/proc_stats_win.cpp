// tarvo_proc_stats: the Windows-side resource figures of a running program, for the soak script.
//   tarvo_proc_stats [--title TITLE]   the process of the top-level dialog window titled TITLE
//                                      (default: the program's main window)
// Prints one line of key=value pairs:
//   pid            the Windows process id
//   private_bytes  PrivateUsage of GetProcessMemoryInfo (0 under Wine for another process), and
//                  pagefile_usage, the same commit charge as Windows counts it; working_set
//                  WorkingSetSize
//   gdi_objects    live entries of the process's GDI handle table, read from its memory (see below)
//   gui_gdi, gui_user  GetGuiResources, which Wine answers with 0
//   handles        GetProcessHandleCount (0 under Wine)
//   windows        the process's windows, top-level and child, as a stand-in for USER objects
// Exit code 0 when the window was found, 1 when not, 2 for bad arguments.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One entry of the GDI handle table that the PEB points to (GdiSharedHandleTable). Wine keeps this
// table per process and fills it as Windows does, so a free entry has type 0.
struct GdiHandleEntry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24, "the table's entry layout");
constexpr size_t kGdiTableEntries = 0x10000;
// Offset of GdiSharedHandleTable in the PEB.
constexpr size_t kPebGdiTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;

using QueryInformationProcess = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// -1 when the table cannot be read.
long CountGdiObjects(HANDLE process) {
    const auto query = reinterpret_cast<QueryInformationProcess>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    if (!query) return -1;
    PROCESS_BASIC_INFORMATION basic{};
    ULONG length = 0;
    if (query(process, ProcessBasicInformation, &basic, sizeof basic, &length) != 0 || !basic.PebBaseAddress) return -1;
    uintptr_t table = 0;
    SIZE_T read = 0;
    if (!::ReadProcessMemory(process, reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiTableOffset, &table,
                             sizeof table, &read) ||
        !table)
        return -1;
    std::vector<GdiHandleEntry> entries(kGdiTableEntries);
    if (!::ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                             entries.size() * sizeof(GdiHandleEntry), &read))
        return -1;
    long live = 0;
    for (size_t i = 0; i < read / sizeof(GdiHandleEntry); ++i)
        if (entries[i].type != 0) ++live;
    return live;
}

struct WindowCount {
    DWORD pid;
    long count;
};

BOOL CALLBACK CountChild(HWND, LPARAM p) {
    ++reinterpret_cast<WindowCount*>(p)->count;
    return TRUE;
}

BOOL CALLBACK CountTop(HWND h, LPARAM p) {
    auto* c = reinterpret_cast<WindowCount*>(p);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    if (pid != c->pid) return TRUE;
    ++c->count;
    ::EnumChildWindows(h, CountChild, p);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const char* title = "Ravok Tarvo 3.7 - Pogo version";
    if (argc == 3 && std::strcmp(argv[1], "--title") == 0)
        title = argv[2];
    else if (argc != 1) {
        std::fprintf(stderr, "usage: tarvo_proc_stats [--title TITLE]\n");
        return 2;
    }
    HWND window = ::FindWindowA("#32770", title);
    DWORD pid = 0;
    if (window) ::GetWindowThreadProcessId(window, &pid);
    HANDLE process = pid ? ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid) : nullptr;
    if (!process) {
        std::printf("window not found\n");
        return 1;
    }
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
    DWORD handles = 0;
    ::GetProcessHandleCount(process, &handles);
    WindowCount windows{pid, 0};
    ::EnumWindows(CountTop, reinterpret_cast<LPARAM>(&windows));
    std::printf(
        "pid=%lu private_bytes=%llu pagefile_usage=%llu working_set=%llu gdi_objects=%ld gui_gdi=%lu gui_user=%lu handles=%lu "
        "windows=%ld\n",
        static_cast<unsigned long>(pid), static_cast<unsigned long long>(memory.PrivateUsage),
        static_cast<unsigned long long>(memory.PagefileUsage), static_cast<unsigned long long>(memory.WorkingSetSize),
        CountGdiObjects(process), static_cast<unsigned long>(::GetGuiResources(process, GR_GDIOBJECTS)),
        static_cast<unsigned long>(::GetGuiResources(process, GR_USEROBJECTS)), static_cast<unsigned long>(handles),
        windows.count);
    std::fflush(stdout);
    ::CloseHandle(process);
    return 0;
}
