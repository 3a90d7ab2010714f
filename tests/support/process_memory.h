// What a 64-bit Windows process may commit and has committed, for the module
// tests of both 64-bit flavours: a matrix above the commit limit must be the
// allocation failure before anything is obtained, and the memory a failure
// unwinds through must come back. Free of the C++ standard library, as the
// Visual C++ flavour's test program is.
#ifndef VELKORA_TESTS_SUPPORT_PROCESS_MEMORY_H
#define VELKORA_TESTS_SUPPORT_PROCESS_MEMORY_H

#if defined(_WIN64)
#include <windows.h>
#if defined(__MINGW32__)
#include <psapi.h>
#endif

namespace process_memory {

// The system's commit limit (physical memory plus the paging files); 0 when
// unknown.
inline unsigned long long CommitLimit() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPageFile : 0;
}

// The bytes this process has committed; 0 when unknown.
inline unsigned long long Committed() {
    PROCESS_MEMORY_COUNTERS counters;
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PagefileUsage;
}

// 2 x INT_MAX: a 16 GiB row table and INT_MAX rows of two doubles, some
// 80 GiB in all; and 2^20 rows of 2^30 doubles, 8 PiB, beyond the user
// address space of any x64 Windows (128 TiB).
constexpr int kBeyondCommitCols = 2, kBeyondCommitRows = 0x7FFFFFFF;
constexpr unsigned long long kBeyondCommitBytes = 80ull << 30;
constexpr int kBeyondAddressSpaceCols = 1 << 30, kBeyondAddressSpaceRows = 1 << 20;

}  // namespace process_memory

#endif  // _WIN64

#endif  // VELKORA_TESTS_SUPPORT_PROCESS_MEMORY_H
