// gs_launch PROGRAM ARG...: starts PROGRAM as glossmith starts the program
// proper, with the allocator setting already in the environment, so that
// it does not restart itself for it. The suites start a bench program
// through it where they time the whole process, as a user's start goes
// through glossmith.
#include <cstdio>

#include "lz_start.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: gs_launch PROGRAM ARG...\n");
    return 2;
  }
  gs::ExecWithProgramAllocatorSetting(argv[1], argv + 1);
  perror(argv[1]);
  return 127;
}
