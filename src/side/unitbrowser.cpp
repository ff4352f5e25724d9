#include "unitbrowser.h"

#include "lz_widgets_conf.h"

TfrBrowser* frBrowser = nullptr;

TfrBrowser::TfrBrowser() : TForm("frBrowser", "Browser") {}

TfrBrowser::~TfrBrowser() { FormDestroy(); }

void TfrBrowser::FormDestroy() {
  WriteFormVals(this, false);
}
