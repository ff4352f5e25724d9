// How a process of this program starts. The program (src/app/main.cpp) and
// every bench program call StartAsTheProgram first thing in main, so that
// what a benchmark times runs as it runs in the program.
//
// Opening a large document fills several buffers of its size. With 4 KB
// pages every 4 KB costs a page fault, and on a virtual machine those
// faults take most of the time of the open. glibc reads its tunables only
// when a process starts, so the program runs with the one for huge pages
// set in its environment. Work beside the window (a large dictionary read
// on a helper thread) allocates from the main heap too: a thread's own heap
// grows by small steps without huge pages and made such a read three times
// slower. That heap keeps no fast bins: freed small blocks are merged at
// once. With them, the millions of blocks of a large document's tree, freed
// on a helper thread, were merged in one go at the next large free, with the
// heap locked: the window waited 200 ms and more for any allocation.
//
// This header needs nothing but the C library, so that a launcher can set
// the environment before the program's libraries are loaded at all.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace gs {

inline constexpr char KHugePagesTunable[] = "glibc.malloc.hugetlb";

// True when this process already runs with the allocator setting.
inline bool HasProgramAllocatorSetting() {
  const char* tunables = getenv("GLIBC_TUNABLES");
  return tunables && strstr(tunables, KHugePagesTunable);
}

// Executes Path with Argv, the allocator setting added to the environment
// (other tunables kept). Returns only when the setting cannot be made or
// the program cannot be executed.
inline void ExecWithProgramAllocatorSetting(const char* Path, char** Argv) {
  const char* tunables = getenv("GLIBC_TUNABLES");
  if (!HasProgramAllocatorSetting()) {
    std::string value = std::string(KHugePagesTunable) + "=1:glibc.malloc.arena_max=1:glibc.malloc.mxfast=0";
    if (tunables && *tunables) value = std::string(tunables) + ":" + value;
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
  }
  execv(Path, Argv);
}

// Starts this process once more with the allocator setting unless it runs
// with it already (then, or when the restart fails, it returns), and sets
// what Qt needs before the application object exists. Call first thing in
// main, before any thread exists.
void StartAsTheProgram(char** argv);

}  // namespace gs
