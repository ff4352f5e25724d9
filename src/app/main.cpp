// glossmith: a desktop workbench for TEI XML dictionaries and annotated texts.
#include "lz_globals.h"
#include "lz_widgets_app.h"
#include "unitmain.h"
#include "windowset.h"

int main(int argc, char** argv) {
  gs::RestartWithLargePages(argv);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  gs::Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  gs::QtDialogs qtDialogs;
  gs::setDialogPort(&qtDialogs);

  gs::CreateWindowSet();
  Form1->AdjustFormSizes();
  Form1->show();
  // The TEI schema takes seconds to compile: that happens beside the
  // windows from the start, not when the user first validates.
  Form1->StartPreparingTEISchema();
  const int code = app.exec();
  gs::DestroyWindowSet();
  gs::setDialogPort(nullptr);
  return code;
}
