// glossmith: a desktop workbench for TEI XML dictionaries and annotated texts.
#include "lz_globals.h"
#include "lz_start.h"
#include "lz_widgets_app.h"
#include "unitmain.h"
#include "windowset.h"

int main(int argc, char** argv) {
  gs::StartAsTheProgram(argv);
  gs::Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  gs::QtDialogs qtDialogs;
  gs::setDialogPort(&qtDialogs);

  gs::CreateWindowSet();
  Form1->AdjustFormSizes();
  Form1->show();
  const int code = app.exec();
  gs::DestroyWindowSet();
  gs::setDialogPort(nullptr);
  return code;
}
