// Test entry point: one application object per test binary, as in the
// program itself, so windows and event handling behave as they do there.
#include <gtest/gtest.h>

#include "lz_widgets_app.h"

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  gs::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
