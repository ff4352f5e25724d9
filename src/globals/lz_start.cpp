#include "lz_start.h"

#include <QCoreApplication>

namespace gs {

void StartAsTheProgram(char** argv) {
  if (!HasProgramAllocatorSetting()) ExecWithProgramAllocatorSetting("/proc/self/exe", argv);
  // The browser windows share their drawing contexts.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace gs
