// glossmith: starts the program proper, glossmith-program beside this
// file, with its allocator setting already in the environment. The program
// would otherwise restart itself to get it (glibc reads it only when a
// process starts), loading its libraries (Qt and the web engine) twice:
// once before the restart and once after. This file needs nothing but the
// C library, so nothing is loaded before the program proper.
#include <linux/limits.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "lz_start.h"

int main(int, char** argv) {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
  if (length <= 0 || length == static_cast<ssize_t>(sizeof self)) {
    perror("glossmith: where am I");
    return 127;
  }
  std::string program(self, static_cast<size_t>(length));
  program = program.substr(0, program.rfind('/') + 1) + "glossmith-program";
  gs::ExecWithProgramAllocatorSetting(program.c_str(), argv);
  fprintf(stderr, "glossmith: cannot start %s: %s\n", program.c_str(), strerror(errno));
  return 127;
}
